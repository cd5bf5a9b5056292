<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlarmLog</name>
    <message>
        <source>raised</source>
        <translation>已触发</translation>
    </message>
    <message>
        <source>acknowledged</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>cleared</source>
        <translation>已解除</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Raised</source>
        <translation>触发时间</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>解除时间</translation>
    </message>
    <message>
        <source>Acknowledged by</source>
        <translation>确认人</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>测量项</translation>
    </message>
</context>
<context>
    <name>AlarmMonitor</name>
    <message>
        <source>acknowledged on the desktop notice</source>
        <translation>已在桌面通知上确认</translation>
    </message>
</context>
<context>
    <name>AlarmNotices</name>
    <message>
        <source>E-mail not sent: more than %1 messages in an hour.</source>
        <translation>邮件未发送：一小时内已超过 %1 封。</translation>
    </message>
    <message>
        <source>E-mail not sent: no server or no recipient is set.</source>
        <translation>邮件未发送：未设置服务器或收件人。</translation>
    </message>
    <message>
        <source>Alarm: %1</source>
        <translation>报警：%1</translation>
    </message>
    <message>
        <source>Alarm acknowledged: %1</source>
        <translation>报警已确认：%1</translation>
    </message>
    <message>
        <source>Alarm cleared: %1</source>
        <translation>报警已解除：%1</translation>
    </message>
    <message>
        <source>%1, item %2</source>
        <translation>%1，测量项 %2</translation>
    </message>
    <message>
        <source>%1 (limit %2) at %3, item %4</source>
        <translation>%1（限值 %2），时间 %3，测量项 %4</translation>
    </message>
</context>
<context>
    <name>AlarmRule</name>
    <message>
        <source>Temperature high</source>
        <translation>温度过高</translation>
    </message>
    <message>
        <source>Temperature low</source>
        <translation>温度过低</translation>
    </message>
    <message>
        <source>Humidity high</source>
        <translation>湿度过高</translation>
    </message>
    <message>
        <source>Humidity low</source>
        <translation>湿度过低</translation>
    </message>
    <message>
        <source>Dew Point high</source>
        <translation>露点过高</translation>
    </message>
    <message>
        <source>Dew Point low</source>
        <translation>露点过低</translation>
    </message>
    <message>
        <source>Wet Bulb high</source>
        <translation>湿球温度过高</translation>
    </message>
    <message>
        <source>Wet Bulb low</source>
        <translation>湿球温度过低</translation>
    </message>
    <message>
        <source>No readings</source>
        <translation>无读数</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>连接中断</translation>
    </message>
</context>
<context>
    <name>AlarmWindow</name>
    <message>
        <source>Acknowledge...</source>
        <translation>确认...</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>Notices that failed</source>
        <translation>发送失败的通知</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>备注：</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>--%1: &quot;%2&quot; is no time; write it as 2026-12-18T06:00:00, a date, or with an offset (+01:00, Z).</source>
        <translation>--%1：“%2”不是时间；请写成 2026-12-18T06:00:00、一个日期，或带时差（+01:00、Z）。</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>没有给出命令。</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation>未知命令“%1”。</translation>
    </message>
    <message>
        <source>%1 takes no option --%2.</source>
        <translation>%1 没有选项 --%2。</translation>
    </message>
    <message>
        <source>--%1 is given more than once.</source>
        <translation>--%1 给出了不止一次。</translation>
    </message>
    <message>
        <source>import needs one file to read.</source>
        <translation>import 需要一个要读取的文件。</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <source>--item needs a name.</source>
        <translation>--item 需要一个名称。</translation>
    </message>
    <message>
        <source>--id needs an item number as hb752-cli list shows it.</source>
        <translation>--id 需要 hb752-cli list 显示的项目编号。</translation>
    </message>
    <message>
        <source>Name the item with either --item or --id.</source>
        <translation>请用 --item 或 --id 之一指明项目。</translation>
    </message>
    <message>
        <source>--from must be earlier than --to.</source>
        <translation>--from 必须早于 --to。</translation>
    </message>
    <message>
        <source>--format must be csv, xlsx, xls or pdf.</source>
        <translation>--format 必须是 csv、xlsx、xls 或 pdf。</translation>
    </message>
    <message>
        <source>--output needs the file to write.</source>
        <translation>--output 需要要写入的文件。</translation>
    </message>
    <message>
        <source>--name needs a name.</source>
        <translation>--name 需要一个名称。</translation>
    </message>
    <message>
        <source>Usage: hb752-cli list

Lists the measure items of the item journal, one line each, fields apart by tabs:
id, name, kind (live, import or store), readings, first and last time.
Reads the journal while a window or a recorder writes it.
</source>
        <translation>用法：hb752-cli list

列出项目日志中的测量项目，每项一行，字段以制表符分隔：
编号、名称、类型（live、import 或 store）、读数个数、第一个和最后一个时间。
窗口或记录程序写入日志时也可读取。
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli export (--item NAME | --id N) --format csv|xlsx|xls|pdf --output FILE
                       [--from TIME] [--to TIME] [--fahrenheit]

Writes the readings of an item as the window&apos;s Export does.
  --from TIME   only readings at or after TIME
  --to TIME     only readings before TIME
  --fahrenheit  temperatures in degrees Fahrenheit (Celsius otherwise)
TIME is ISO 8601 (2026-12-18T06:00:00 or 2026-12-18), local time unless it
carries an offset (+01:00 or Z).
</source>
        <translation>用法：hb752-cli export (--item NAME | --id N) --format csv|xlsx|xls|pdf --output FILE
                       [--from TIME] [--to TIME] [--fahrenheit]

像窗口的导出一样写出一个项目的读数。
  --from TIME   只要 TIME 及以后的读数
  --to TIME     只要 TIME 以前的读数
  --fahrenheit  温度用华氏度（否则用摄氏度）
TIME 为 ISO 8601（2026-12-18T06:00:00 或 2026-12-18），除非带有时差
（+01:00 或 Z），均为本地时间。
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli summary (--item NAME | --id N) [--from TIME] [--to TIME] [--json]
                        [--fahrenheit]

Shows the statistics and the Summary tab of an item: count, minimum, maximum
and average of each quantity, time beyond the alarm limits, excursions and the
mean kinetic temperature.
  --json        the figures as a JSON object
TIME as for export.
</source>
        <translation>用法：hb752-cli summary (--item NAME | --id N) [--from TIME] [--to TIME] [--json]
                        [--fahrenheit]

显示一个项目的统计和摘要页：每个量的个数、最小值、最大值和平均值，
超出报警限的时间、超限次数和平均动力学温度。
  --json        以 JSON 对象给出数值
TIME 同 export。
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli import FILE [--name NAME]

Imports an .xls or .csv file written by the export as a new item of the journal,
named NAME or Import&lt;N&gt;. Refused while a window or a recorder holds the journal.
</source>
        <translation>用法：hb752-cli import FILE [--name NAME]

把导出写出的 .xls 或 .csv 文件导入为日志中的新项目，
名为 NAME 或 Import&lt;N&gt;。窗口或记录程序占用日志时拒绝导入。
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli record [--item NAME]

Records the logger&apos;s live readings into the journal without a window, into the
live item NAME (made when missing) or the active item, at the sample rate and
limit of the options. Waits for the logger while it is unplugged. Reports each
event on stderr in the form the systemd journal reads (&lt;N&gt; priority first).
SIGTERM or Ctrl+C: the journal is written and it ends with exit code 0.
Only one window or recorder runs on a machine at a time.
</source>
        <translation>用法：hb752-cli record [--item NAME]

不用窗口把记录仪的实时读数记录到日志中：记入实时项目 NAME（没有则新建）
或当前项目，按选项中的采样间隔和上限。记录仪拔出时等待它。
每个事件以 systemd 日志可读的形式（以 &lt;N&gt; 优先级开头）写到 stderr。
SIGTERM 或 Ctrl+C：写好日志后以退出码 0 结束。
一台机器上同时只运行一个窗口或记录程序。
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli COMMAND [OPTIONS]

The logger&apos;s companion without a window.

Commands:
  list      the items of the journal
  export    an item&apos;s readings as CSV, .xlsx, .xls or PDF
  summary   an item&apos;s statistics and excursions
  import    an exported file as a new item
  record    record the logger&apos;s readings

hb752-cli COMMAND --help tells more.

Exit codes:
  0  done
  1  wrong command line, or a name several items share
  2  item, readings, journal or device plug-in not found
  3  journal busy (another copy holds it) or damaged
  4  a file could not be read or written

Messages go to stderr, data to stdout. The journal is the window&apos;s:
~/.local/share/HB752/items.sqlite, or the folder HB752_DATA_DIR names.
</source>
        <translation>用法：hb752-cli COMMAND [OPTIONS]

不用窗口的记录仪助手。

命令：
  list      日志中的项目
  export    把项目的读数导出为 CSV、.xlsx、.xls 或 PDF
  summary   项目的统计和超限
  import    把导出的文件导入为新项目
  record    记录记录仪的读数

hb752-cli COMMAND --help 给出详细说明。

退出码：
  0  完成
  1  命令行有误，或名称为多个项目共用
  2  找不到项目、读数、日志或设备插件
  3  日志被占用（另一个程序持有）或已损坏
  4  文件无法读取或写入

消息写到 stderr，数据写到 stdout。日志与窗口共用：
~/.local/share/HB752/items.sqlite，或 HB752_DATA_DIR 指定的文件夹。
</translation>
    </message>
    <message>
        <source>An .%1 sheet holds at most %2 readings and these are %3; choose a shorter time with --from and --to, or CSV.</source>
        <translation>.%1 工作表最多容纳 %2 个读数，而这里有 %3 个；请用 --from 和 --to 选择较短的时间，或用 CSV。</translation>
    </message>
    <message>
        <source>%1 cannot be written (%2).</source>
        <translation>无法写入 %1（%2）。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>Nothing has been imported; import once the journal can be written, or with the window&apos;s Import.</source>
        <translation>没有导入任何内容；请在日志可以写入时再导入，或用窗口的导入。</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1); the import is not complete.</source>
        <translation>无法写入项目日志（%1）；导入不完整。</translation>
    </message>
    <message>
        <source>There is no item journal at %1: nothing has been recorded here yet.</source>
        <translation>%1 没有项目日志：这里还没有记录过任何数据。</translation>
    </message>
    <message>
        <source>The item journal %1 cannot be read (%2).</source>
        <translation>无法读取项目日志 %1（%2）。</translation>
    </message>
    <message>
        <source>No item has the id %1.</source>
        <translation>没有编号为 %1 的项目。</translation>
    </message>
    <message>
        <source>No item is named &quot;%1&quot;.</source>
        <translation>没有名为“%1”的项目。</translation>
    </message>
    <message>
        <source>%1 items are named &quot;%2&quot; (ids %3); name one with --id.</source>
        <translation>有 %1 个项目名为“%2”（编号 %3）；请用 --id 指明其一。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; has no readings in that time.</source>
        <translation>项目“%1”在这段时间内没有读数。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; has no readings.</source>
        <translation>项目“%1”没有读数。</translation>
    </message>
    <message>
        <source>No complete device plug-in was found in %1.</source>
        <translation>在 %1 中没有找到完整的设备插件。</translation>
    </message>
    <message>
        <source>The item journal in %1 is in use by another copy of the program (a window or a recorder).</source>
        <translation>%1 中的项目日志正被另一个程序（窗口或记录程序）使用。</translation>
    </message>
    <message>
        <source>The item journal in %1 cannot be opened.</source>
        <translation>无法打开 %1 中的项目日志。</translation>
    </message>
    <message>
        <source>The item journal in %1 can only be read; nothing could be kept in it.</source>
        <translation>%1 中的项目日志只能读取；任何内容都无法保存到其中。</translation>
    </message>
    <message>
        <source>The item journal is damaged and cannot be replaced; nothing could be kept in it.</source>
        <translation>项目日志已损坏且无法替换；任何内容都无法保存到其中。</translation>
    </message>
    <message>
        <source>The item journal was damaged and has been moved to %1. A new journal has been started.</source>
        <translation>项目日志已损坏，已移到 %1。已开始新的日志。</translation>
    </message>
    <message>
        <source>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</source>
        <translation>项目日志已损坏；能读出的读数已恢复。它已移到 %1，并已开始新的日志。</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1). The readings wait in memory and are written as soon as the disk allows.</source>
        <translation>无法写入项目日志（%1）。读数在内存中等待，磁盘一旦允许就写入。</translation>
    </message>
    <message>
        <source>Entries of the item journal that cannot be readings or items have been left out: %1 readings, %2 items.</source>
        <translation>项目日志中不可能是读数或项目的条目已被略去：%1 个读数，%2 个项目。</translation>
    </message>
    <message>
        <source>Items whose readings were not all kept in the item journal (an import cut short) have been removed: %1.</source>
        <translation>读数未全部存入项目日志的项目（导入被中断）已被删除：%1。</translation>
    </message>
    <message>
        <source>hb752-cli --help lists the commands.</source>
        <translation>hb752-cli --help 列出所有命令。</translation>
    </message>
    <message>
        <source>The active item &quot;%1&quot; takes no live readings; name a live item with --item.</source>
        <translation>当前项目“%1”不接收实时读数；请用 --item 指明一个实时项目。</translation>
    </message>
    <message>
        <source>%1 items are named &quot;%2&quot;; rename one in the window, or name another item.</source>
        <translation>有 %1 个项目名为“%2”；请在窗口中重命名其一，或指明另一个项目。</translation>
    </message>
    <message>
        <source>The live item &quot;%1&quot; has been made.</source>
        <translation>已新建实时项目“%1”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes no live readings: Store Data and imported items only take downloads and imports. Name a live item.</source>
        <translation>“%1”不接收实时读数：Store Data 和导入的项目只接收下载和导入。请指明一个实时项目。</translation>
    </message>
    <message>
        <source>every reading</source>
        <translation>每个读数</translation>
    </message>
    <message>
        <source>one reading every %1 ms</source>
        <translation>每 %1 毫秒一个读数</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot;, %2.</source>
        <translation>正在记录到“%1”，%2。</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot;, %2, up to %3 readings.</source>
        <translation>正在记录到“%1”，%2，最多 %3 个读数。</translation>
    </message>
    <message>
        <source>This recorder does not start.</source>
        <translation>本记录程序不启动。</translation>
    </message>
    <message>
        <source>The item journal is written again.</source>
        <translation>项目日志又可以写入了。</translation>
    </message>
    <message>
        <source>Alarm raised: %1.</source>
        <translation>报警：%1。</translation>
    </message>
    <message>
        <source>Alarm cleared: %1.</source>
        <translation>报警解除：%1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 readings, the limit of the options; later readings are not recorded.</source>
        <translation>“%1”已有 %2 个读数，达到选项中的上限；之后的读数不再记录。</translation>
    </message>
    <message>
        <source>Connected to the logger.</source>
        <translation>已连接记录仪。</translation>
    </message>
    <message>
        <source>The logger was disconnected; recording waits for it.</source>
        <translation>记录仪已断开；记录等待它重新连接。</translation>
    </message>
    <message>
        <source>The logger says: %1</source>
        <translation>记录仪消息：%1</translation>
    </message>
    <message>
        <source>Recorder started; the item journal is in %1.</source>
        <translation>记录程序已启动；项目日志在 %1。</translation>
    </message>
    <message>
        <source>Stopped; the item journal could not take the last readings.</source>
        <translation>已停止；项目日志未能写入最后的读数。</translation>
    </message>
    <message>
        <source>Stopped; the item journal is written.</source>
        <translation>已停止；项目日志已写好。</translation>
    </message>
    <message>
        <source>%1 (id %2): %3 readings from %4 to %5</source>
        <translation>%1（编号 %2）：%3 个读数，从 %4 到 %5</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>个数</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>The device %1 chosen in Options is not available (%2). The device plug-ins found are used instead.</source>
        <translation>选项中选择的设备 %1 不可用（%2）。改用找到的设备插件。</translation>
    </message>
</context>
<context>
    <name>CommandHook</name>
    <message>
        <source>The alarm command %1 could not start: %2</source>
        <translation>报警命令 %1 无法启动：%2</translation>
    </message>
    <message>
        <source>The alarm command %1 was stopped after %2 s.</source>
        <translation>报警命令 %1 运行超过 %2 秒，已被终止。</translation>
    </message>
    <message>
        <source>The alarm command %1 crashed.</source>
        <translation>报警命令 %1 异常终止。</translation>
    </message>
    <message>
        <source>The alarm command %1 ended with code %2.</source>
        <translation>报警命令 %1 结束，返回码 %2。</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>The file is no table: it holds bytes that are not UTF-8 text.</source>
        <translation>该文件不是表格：其中含有非 UTF-8 文本的字节。</translation>
    </message>
    <message>
        <source>Row %1 has a quote that is not closed where its field ends.</source>
        <translation>第 %1 行有一个引号在其字段结束处未闭合。</translation>
    </message>
    <message>
        <source>Row %1 is longer than %2 MB; no table this program writes has such rows.</source>
        <translation>第 %1 行超过 %2 MB；本程序写出的表格没有这样的行。</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>无法读取该文件：%1</translation>
    </message>
</context>
<context>
    <name>DMMChart</name>
    <message>
        <source>Fit to readings</source>
        <translation>适应读数</translation>
    </message>
</context>
<context>
    <name>DataModel</name>
    <message>
        <source>NO.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>湿球温度</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>No desktop session bus: %1</source>
        <translation>没有桌面会话总线：%1</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Desktop notice failed: %1</source>
        <translation>桌面通知失败：%1</translation>
    </message>
</context>
<context>
    <name>DlgAlarms</name>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>报警设置</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>High</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>回差</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>湿球温度</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The logger&apos;s</source>
        <translation>记录仪的</translation>
    </message>
    <message>
        <source>Set here</source>
        <translation>在此设置</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>No readings for</source>
        <translation>无读数持续</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>连接中断</translation>
    </message>
    <message>
        <source>Desktop notice</source>
        <translation>桌面通知</translation>
    </message>
    <message>
        <source>Sound until acknowledged</source>
        <translation>声音提醒直到确认</translation>
    </message>
    <message>
        <source>Notify an alarm again after</source>
        <translation>同一报警再次通知间隔</translation>
    </message>
    <message>
        <source>Run a command</source>
        <translation>运行命令</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>One argument a line</source>
        <translation>每行一个参数</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Time limit</source>
        <translation>时间限制</translation>
    </message>
    <message>
        <source>Send e-mail</source>
        <translation>发送电子邮件</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>SMTP 服务器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>No log-in</source>
        <translation>不登录</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>不变</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Forget the stored password</source>
        <translation>删除已保存的密码</translation>
    </message>
    <message>
        <source>From</source>
        <translation>发件人</translation>
    </message>
    <message>
        <source>Addresses, separated by commas</source>
        <translation>地址，以逗号分隔</translation>
    </message>
    <message>
        <source>To</source>
        <translation>收件人</translation>
    </message>
    <message>
        <source>The system&apos;s certificate authorities</source>
        <translation>系统的证书颁发机构</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA 证书文件</translation>
    </message>
    <message>
        <source>Connect time limit</source>
        <translation>连接时间限制</translation>
    </message>
    <message>
        <source>Answer time limit</source>
        <translation>应答时间限制</translation>
    </message>
    <message>
        <source>Messages an hour at most</source>
        <translation>每小时最多邮件数</translation>
    </message>
</context>
<context>
    <name>DlgDeviceSettings</name>
    <message>
        <source>%1 Settings</source>
        <translation>%1 设置</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>en-US</source>
        <comment>the language code of this translation</comment>
        <translation>zh-CN</translation>
    </message>
    <message>
        <source>Reading the sensor...</source>
        <translation>正在读取传感器...</translation>
    </message>
    <message>
        <source>Read: %1</source>
        <translation>读数：%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation>设置未保存：%1</translation>
    </message>
</context>
<context>
    <name>DlgMqtt</name>
    <message>
        <source>MQTT publishing</source>
        <translation>MQTT 发布</translation>
    </message>
    <message>
        <source>Publish readings to an MQTT broker</source>
        <translation>将读数发布到 MQTT 代理</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Use TLS</source>
        <translation>使用 TLS</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA 文件</translation>
    </message>
    <message>
        <source>Client certificate</source>
        <translation>客户端证书</translation>
    </message>
    <message>
        <source>Client key</source>
        <translation>客户端密钥</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Forget the stored password</source>
        <translation>删除已保存的密码</translation>
    </message>
    <message>
        <source>Client id</source>
        <translation>客户端 ID</translation>
    </message>
    <message>
        <source>Topic prefix</source>
        <translation>主题前缀</translation>
    </message>
    <message>
        <source>QoS</source>
        <translation>QoS</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Longest wait between reconnects</source>
        <translation>重连之间的最长等待</translation>
    </message>
    <message>
        <source> h</source>
        <translation> 小时</translation>
    </message>
    <message>
        <source>Send missed readings of the last</source>
        <translation>补发最近多长时间内漏发的读数</translation>
    </message>
    <message>
        <source>Announce the sensors to Home Assistant</source>
        <translation>向 Home Assistant 公布传感器</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>代理</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>(stored; type to replace)</source>
        <translation>（已保存；输入新密码以替换）</translation>
    </message>
    <message>
        <source>Enter the broker&apos;s host.</source>
        <translation>请输入代理的主机。</translation>
    </message>
    <message>
        <source>The topic prefix may not hold &apos;#&apos; or &apos;+&apos;, nor begin or end with &apos;/&apos;.</source>
        <translation>主题前缀不能包含“#”或“+”，也不能以“/”开头或结尾。</translation>
    </message>
    <message>
        <source>A client certificate needs its key, and a key its certificate.</source>
        <translation>客户端证书需要其密钥，密钥也需要其证书。</translation>
    </message>
    <message>
        <source>Can not read the file &quot;%1&quot;.</source>
        <translation>无法读取文件“%1”。</translation>
    </message>
</context>
<context>
    <name>DlgOption</name>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>采样间隔</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Sample Points</source>
        <translation>采样点数</translation>
    </message>
    <message>
        <source>Infinite</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>Skip Repeat</source>
        <translation>跳过重复值</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>设置...</translation>
    </message>
    <message>
        <source>Automatic (the last plug-in found)</source>
        <translation>自动（找到的最后一个插件）</translation>
    </message>
</context>
<context>
    <name>DlgSettings</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>℃</source>
        <translation>℃</translation>
    </message>
    <message>
        <source>℉</source>
        <translation>℉</translation>
    </message>
    <message>
        <source>Storage Interval</source>
        <translation>存储间隔</translation>
    </message>
    <message>
        <source>(0-3600)</source>
        <translation>(0-3600)</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Auto Power</source>
        <translation>自动关机</translation>
    </message>
    <message>
        <source>(5-60)</source>
        <translation>(5-60)</translation>
    </message>
    <message>
        <source>m</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>电脑时间</translation>
    </message>
    <message>
        <source>yyyy/M/d H:mm:ss</source>
        <translation>yyyy/M/d H:mm:ss</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>High Temperature </source>
        <translation>温度上限 </translation>
    </message>
    <message>
        <source>(-20.0-70.0)</source>
        <translation>(-20.0-70.0)</translation>
    </message>
    <message>
        <source>Low Temperature </source>
        <translation>温度下限 </translation>
    </message>
    <message>
        <source>High Humidity </source>
        <translation>湿度上限 </translation>
    </message>
    <message>
        <source>(0-99.9)</source>
        <translation>(0-99.9)</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>Low Humidity</source>
        <translation>湿度下限</translation>
    </message>
    <message>
        <source>High Dew Point </source>
        <translation>露点上限 </translation>
    </message>
    <message>
        <source>(-78.2-70.0)</source>
        <translation>(-78.2-70.0)</translation>
    </message>
    <message>
        <source>Low Dew Point </source>
        <translation>露点下限 </translation>
    </message>
    <message>
        <source>High Wet Bulb </source>
        <translation>湿球温度上限 </translation>
    </message>
    <message>
        <source>(-21.6-70.0)</source>
        <translation>(-21.6-70.0)</translation>
    </message>
    <message>
        <source>Low Wet Bulb </source>
        <translation>湿球温度下限 </translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>校准偏移</translation>
    </message>
    <message>
        <source>Temperature </source>
        <translation>温度 </translation>
    </message>
    <message>
        <source>(-12.8-12.7)</source>
        <translation>(-12.8-12.7)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>湿球温度</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>HB752 cannot tell whether another copy is running: the lock file %1 cannot be used (%2).</source>
        <translation>HB752 无法判断是否已有另一个副本在运行：锁文件 %1 无法使用（%2）。</translation>
    </message>
    <message>
        <source>HB752 is already running on this computer, started by user %1 (process %2). Only one copy can run at a time.</source>
        <translation>HB752 已在本计算机上运行，由用户 %1 启动（进程 %2）。同一时间只能运行一个副本。</translation>
    </message>
    <message>
        <source>HB752 is already running on this computer (it holds %1). Only one copy can run at a time.</source>
        <translation>HB752 已在本计算机上运行（它持有 %1）。同一时间只能运行一个副本。</translation>
    </message>
</context>
<context>
    <name>LoggerWatch</name>
    <message>
        <source>The logger is not plugged in; waiting for it.</source>
        <translation>记录仪没有插上；正在等待。</translation>
    </message>
    <message>
        <source>The logger cannot be opened; trying again in %1 s.</source>
        <translation>无法打开记录仪；%1 秒后重试。</translation>
    </message>
    <message>
        <source>The logger does not answer; trying again in %1 s.</source>
        <translation>记录仪没有应答；%1 秒后重试。</translation>
    </message>
</context>
<context>
    <name>MailSender</name>
    <message>
        <source>E-mail not sent: %1</source>
        <translation>邮件未发送：%1</translation>
    </message>
</context>
<context>
    <name>ManualViewer</name>
    <message>
        <source>The manual was not found. It belongs here:
%1</source>
        <translation>未找到使用手册。它应位于：
%1</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>使用手册</translation>
    </message>
</context>
<context>
    <name>MqttClient</name>
    <message>
        <source>TLS failed: the broker&apos;s certificate is not trusted by the CA file, does not name the host, or the broker does not speak TLS.</source>
        <translation>TLS 失败：代理的证书不受 CA 文件信任、未包含该主机名，或代理不支持 TLS。</translation>
    </message>
    <message>
        <source>No broker host or port is set.</source>
        <translation>未设置代理的主机或端口。</translation>
    </message>
    <message>
        <source>Can not read the file &quot;%1&quot;.</source>
        <translation>无法读取文件“%1”。</translation>
    </message>
    <message>
        <source>A client certificate needs its key, and a key its certificate.</source>
        <translation>客户端证书需要其密钥，密钥也需要其证书。</translation>
    </message>
    <message>
        <source>No answer from the broker at %1:%2 (%3).</source>
        <translation>%1:%2 上的代理没有应答（%3）。</translation>
    </message>
    <message>
        <source>The broker refused the connection: %1</source>
        <translation>代理拒绝了连接：%1</translation>
    </message>
    <message>
        <source>The broker closed the connection.</source>
        <translation>代理关闭了连接。</translation>
    </message>
</context>
<context>
    <name>MqttPublisher</name>
    <message>
        <source>MQTT: not publishing: %1</source>
        <translation>MQTT：未发布：%1</translation>
    </message>
    <message>
        <source>MQTT: not publishing</source>
        <translation>MQTT：未发布</translation>
    </message>
    <message>
        <source>MQTT: connecting to %1</source>
        <translation>MQTT：正在连接 %1</translation>
    </message>
    <message>
        <source>MQTT: connected to %1</source>
        <translation>MQTT：已连接到 %1</translation>
    </message>
    <message>
        <source>MQTT: not connected to %1: %2 Trying again.</source>
        <translation>MQTT：未连接到 %1：%2 正在重试。</translation>
    </message>
    <message numerus="yes">
        <source>MQTT: %n missed reading(s) older than %1 h were not sent.</source>
        <translation>
            <numerusform>MQTT：%n 个早于 %1 小时的漏发读数未发送。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecorderProcess</name>
    <message>
        <source>The recorder hb752-cli record, started by user %1 (process %2), is recording on this computer, so the window does not start. To use the window, stop the recorder first (systemctl --user stop hb752-recorder).</source>
        <translation>记录程序 hb752-cli record（由用户 %1 启动，进程 %2）正在这台电脑上记录，因此窗口不启动。要使用窗口，请先停止记录程序（systemctl --user stop hb752-recorder）。</translation>
    </message>
</context>
<context>
    <name>SheetRows</name>
    <message>
        <source>The sheet claims a row %1; a sheet has at most %2 rows.</source>
        <translation>工作表声称有第 %1 行；工作表最多只有 %2 行。</translation>
    </message>
</context>
<context>
    <name>SheetXml</name>
    <message>
        <source>the sheet&apos;s XML ends inside a tag.</source>
        <translation>工作表的 XML 在标记内部结束。</translation>
    </message>
    <message>
        <source>the sheet&apos;s XML ends inside a comment.</source>
        <translation>工作表的 XML 在注释内部结束。</translation>
    </message>
    <message>
        <source>it declares a document type or holds CDATA, which no worksheet needs (entities are not expanded).</source>
        <translation>它声明了文档类型或含有 CDATA，工作表不需要这些（不展开实体）。</translation>
    </message>
</context>
<context>
    <name>SummaryTable</name>
    <message>
        <source>Quantity</source>
        <translation>物理量</translation>
    </message>
    <message>
        <source>Low Limit</source>
        <translation>下限</translation>
    </message>
    <message>
        <source>High Limit</source>
        <translation>上限</translation>
    </message>
    <message>
        <source>Time in Range</source>
        <translation>限值内时间占比</translation>
    </message>
    <message>
        <source>Time Below</source>
        <translation>低于下限时长</translation>
    </message>
    <message>
        <source>Time Above</source>
        <translation>高于上限时长</translation>
    </message>
    <message>
        <source>Excursions Below</source>
        <translation>低于下限次数</translation>
    </message>
    <message>
        <source>Excursions Above</source>
        <translation>高于上限次数</translation>
    </message>
    <message>
        <source>Longest</source>
        <translation>最长超限</translation>
    </message>
    <message>
        <source>Longest Side</source>
        <translation>最长超限方向</translation>
    </message>
    <message>
        <source>Longest From</source>
        <translation>最长超限开始</translation>
    </message>
    <message>
        <source>Longest Spans a Gap</source>
        <translation>最长超限跨越中断</translation>
    </message>
    <message>
        <source>Open Since</source>
        <translation>持续超限开始</translation>
    </message>
    <message>
        <source>Readings Below</source>
        <translation>低于下限读数</translation>
    </message>
    <message>
        <source>Readings Above</source>
        <translation>高于上限读数</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>湿球温度</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>高于上限</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>低于下限</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Total Duration</source>
        <translation>总时长</translation>
    </message>
    <message>
        <source>Time Without Readings</source>
        <translation>无读数时长</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>中断次数</translation>
    </message>
    <message>
        <source>Longest Gap</source>
        <translation>最长中断</translation>
    </message>
    <message>
        <source>Longest Gap From</source>
        <translation>最长中断开始</translation>
    </message>
    <message>
        <source>Expected Interval</source>
        <translation>预期间隔</translation>
    </message>
    <message>
        <source>Mean Kinetic Temperature</source>
        <translation>平均动力学温度</translation>
    </message>
    <message>
        <source>MKT Weighting</source>
        <translation>平均动力学温度加权</translation>
    </message>
    <message>
        <source>time-weighted; ΔH/R = 10000 K</source>
        <translation>按时间加权；ΔH/R = 10000 K</translation>
    </message>
    <message>
        <source>The limits changed during the recording; the table shows the last.</source>
        <translation>记录期间报警限值有变化；表中显示最后的限值。</translation>
    </message>
</context>
<context>
    <name>TableImport</name>
    <message>
        <source>The file is no workbook this program can read: %1</source>
        <translation>该文件不是本程序能读取的工作簿：%1</translation>
    </message>
    <message>
        <source>not an Excel 97-2003 workbook.</source>
        <translation>不是 Excel 97-2003 工作簿。</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>%1 is no regular file.</source>
        <translation>%1 不是普通文件。</translation>
    </message>
    <message>
        <source>The data is imported successfully.</source>
        <translation>数据导入成功。</translation>
    </message>
    <message>
        <source>The datas is imported failed.</source>
        <translation>数据导入失败。</translation>
    </message>
    <message>
        <source>Table File(*.xls *.xlsx *.ods *.csv)</source>
        <translation>表格文件(*.xls *.xlsx *.ods *.csv)</translation>
    </message>
</context>
<context>
    <name>TableReadings</name>
    <message>
        <source>Row %1 names the columns, but none of them is a time column (&quot;Time&quot;, &quot;Timestamp&quot;, &quot;Date Time&quot;, &quot;Epoch&quot; or &quot;时间&quot;).</source>
        <translation>第 %1 行给出了列名，但其中没有时间列（“Time”、“Timestamp”、“Date Time”、“Epoch”或“时间”）。</translation>
    </message>
    <message>
        <source>Row %1 names the columns, but none of them is a temperature column (&quot;Temperature&quot;, &quot;Temp&quot; or &quot;温度&quot;).</source>
        <translation>第 %1 行给出了列名，但其中没有温度列（“Temperature”、“Temp”或“温度”）。</translation>
    </message>
    <message>
        <source>Column &quot;%1&quot; gives its unit as &quot;%2&quot;; this program reads %3.</source>
        <translation>列“%1”的单位为“%2”；本程序只读取 %3。</translation>
    </message>
    <message>
        <source>Row %1, column %2: &quot;%3&quot; is no %4.</source>
        <translation>第 %1 行，列 %2：“%3”不是%4。</translation>
    </message>
    <message>
        <source>temperature (a number, optionally with ℃ or ℉)</source>
        <translation>温度（一个数，可带 ℃ 或 ℉）</translation>
    </message>
    <message>
        <source>humidity (a number, optionally with %RH)</source>
        <translation>湿度（一个数，可带 %RH）</translation>
    </message>
    <message>
        <source>Row %1, column %2: %3 is outside what a thermo-hygrometer reports (%4 to %5 %6).</source>
        <translation>第 %1 行，列 %2：%3 超出温湿度计能报告的范围（%4 至 %5 %6）。</translation>
    </message>
    <message>
        <source>Row %1 has %2 cells; the columns read need %3.</source>
        <translation>第 %1 行只有 %2 个单元格；所读的列需要 %3 个。</translation>
    </message>
    <message>
        <source>The dates mix day-first and month-first orders (row %1 is one of them).</source>
        <translation>日期混用了日在前和月在前两种顺序（第 %1 行是其中之一）。</translation>
    </message>
    <message>
        <source>The dates from row %1 on could be day/month or month/day: no day above 12 tells which. Write them as yyyy-MM-dd.</source>
        <translation>从第 %1 行起的日期既可能是日/月也可能是月/日：没有大于 12 的日可以判断。请写成 yyyy-MM-dd。</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time could not be read (the first in row %1).</source>
        <translation>
            <numerusform>略去 %n 行：其时间无法读取（第一处在第 %1 行）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time does not exist (the first in row %1).</source>
        <translation>
            <numerusform>略去 %n 行：其时间不存在（第一处在第 %1 行）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time does not exist.</source>
        <translation>
            <numerusform>略去 %n 行：其时间不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their local time falls in the hour skipped when summer time begins (the first at %1).</source>
        <translation>
            <numerusform>略去 %n 行：其本地时间落在夏令时开始时跳过的那一小时内（第一处为 %1）。</numerusform>
        </translation>
    </message>
    <message>
        <source>The rows were not in time order; they have been imported sorted by time.</source>
        <translation>各行未按时间排列；已按时间排序后导入。</translation>
    </message>
    <message>
        <source>The file holds no table: it has no rows.</source>
        <translation>该文件不含表格：没有任何行。</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>The datas is exported failed: an .xlsx sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</source>
        <translation>数据导出失败：一个 .xlsx 工作表最多容纳 %1 行，即表头和 %2 条读数，而此测量项有 %3 条读数。</translation>
    </message>
    <message>
        <source>Export the datas to a CSV file.</source>
        <translation>将数据导出为 CSV 文件</translation>
    </message>
    <message>
        <source>Exporting the readings...</source>
        <translation>正在导出读数……</translation>
    </message>
    <message>
        <source>Importing the readings...</source>
        <translation>正在导入读数……</translation>
    </message>
    <message>
        <source>TEMP</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>00000</source>
        <translation>00000</translation>
    </message>
    <message>
        <source>℃</source>
        <translation>℃</translation>
    </message>
    <message>
        <source>HUMI</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>WB</source>
        <translation>湿球</translation>
    </message>
    <message>
        <source>Item Tool</source>
        <translation>测量项工具栏</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>露点</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>湿球温度</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>断开(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>关闭(&amp;L)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>使用手册(&amp;M)</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Set to active</source>
        <translation>设为活动项</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Can not open file.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>个数</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>AVG</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Store Data</source>
        <translation>存储数据</translation>
    </message>
    <message>
        <source>Live Data</source>
        <translation>实时数据</translation>
    </message>
    <message>
        <source>Date Time</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>%1 v%2 </source>
        <translation>%1 v%2 </translation>
    </message>
    <message>
        <source>Failed to open device.</source>
        <translation>打开设备失败。</translation>
    </message>
    <message>
        <source>Changes will take effect when you restart application.</source>
        <translation>更改将在重新启动程序后生效。</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Are you sure delete this item?</source>
        <translation>确定要删除此项吗？</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1). Recording goes on in memory; the journal is written again as soon as the disk allows.</source>
        <translation>无法写入项目日志（%1）。记录在内存中继续；磁盘允许时将重新写入日志。</translation>
    </message>
    <message>
        <source>The item journal in %1 is in use by another copy of the program. The items of this run are not kept.</source>
        <translation>%1 中的项目日志正被本程序的另一个副本使用。本次运行的项目将不会被保存。</translation>
    </message>
    <message>
        <source>The item journal in %1 cannot be opened. The items of this run are not kept.</source>
        <translation>无法打开 %1 中的项目日志。本次运行的项目将不会被保存。</translation>
    </message>
    <message>
        <source>The item journal was damaged and has been moved to %1. A new journal has been started.</source>
        <translation>项目日志已损坏，已移至 %1。已新建一个日志。</translation>
    </message>
    <message>
        <source>The item journal in %1 can only be read. Its items are shown; new readings and changes are not kept.</source>
        <translation>%1 中的项目日志只能读取。其中的项目已显示，新的读数和更改将不会被保存。</translation>
    </message>
    <message>
        <source>The item journal is damaged; the readings that could be read have been restored. It cannot be replaced, so new readings and changes are not kept.</source>
        <translation>项目日志已损坏，能读取的读数已恢复。该日志无法替换，新的读数和更改将不会被保存。</translation>
    </message>
    <message>
        <source>Some entries of the item journal cannot be readings or items (impossible times or values, text in place of numbers, items without a name or of no known kind, readings of no item) and have been left out: %1 readings, %2 items.</source>
        <translation>项目日志中有些条目不可能是读数或项目（不可能的时间或数值、数字位置上的文字、没有名称或类型未知的项目、不属于任何项目的读数），已被略过：%1 个读数，%2 个项目。</translation>
    </message>
    <message>
        <source>The program ended before the readings of these items were all kept in the item journal (an import cut short). They have been removed; import their files again.
%1</source>
        <translation>程序在这些项目的读数全部存入项目日志之前就结束了（导入被中断）。这些项目已被删除；请重新导入它们的文件。
%1</translation>
    </message>
    <message>
        <source>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</source>
        <translation>项目日志已损坏；可读取的读数已恢复。该日志已移至 %1，并已新建一个日志。</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>新名称：</translation>
    </message>
    <message>
        <source>The storing data is empty.</source>
        <translation>仪器中没有存储的数据。</translation>
    </message>
    <message>
        <source>Downdloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>All stored data have been downloaded.</source>
        <translation>全部存储数据已下载完毕。</translation>
    </message>
    <message>
        <source>Parameters saved successfully.</source>
        <translation>参数保存成功。</translation>
    </message>
    <message>
        <source>The data are empty.</source>
        <translation>没有可导出的数据。</translation>
    </message>
    <message>
        <source>Export the chart to a picture.</source>
        <translation>将图表导出为图片</translation>
    </message>
    <message>
        <source>These pictures could not be written:
%1</source>
        <translation>以下图片无法写入：
%1</translation>
    </message>
    <message>
        <source>The datas is exported failed: an .xls sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</source>
        <translation>数据导出失败：一个 .xls 工作表最多容纳 %1 行，即表头和 %2 条读数，而此测量项有 %3 条读数。</translation>
    </message>
    <message>
        <source>Export the datas to a excel file.</source>
        <translation>将数据导出为 Excel 文件</translation>
    </message>
    <message>
        <source>The datas is exported successfully.</source>
        <translation>数据导出成功。</translation>
    </message>
    <message>
        <source>The datas is exported failed.</source>
        <translation>数据导出失败。</translation>
    </message>
    <message>
        <source>Export the data to a pdf file.</source>
        <translation>将数据导出为 PDF 文件</translation>
    </message>
    <message>
        <source>The data are exported successfully.</source>
        <translation>数据导出成功。</translation>
    </message>
    <message>
        <source>The data are exported failed.
%1</source>
        <translation>数据导出失败。
%1</translation>
    </message>
    <message>
        <source>Import the datas from a excel file.</source>
        <translation>从 Excel 文件导入数据</translation>
    </message>
    <message>
        <source>The datas is imported failed.</source>
        <translation>数据导入失败。</translation>
    </message>
    <message>
        <source>No device plug-in is loaded, and the readings are made by one.</source>
        <translation>未加载设备插件，而读数须由它生成。</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>汇总</translation>
    </message>
    <message>
        <source>Connect is unavailable: no logger was found. Plug in the logger (USB-serial bridge 1A86:7523).</source>
        <translation>无法连接：未找到记录仪。请插入记录仪（USB 串口桥 1A86:7523）。</translation>
    </message>
    <message>
        <source>Connect is unavailable: %1</source>
        <translation>无法连接：%1</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>端口：%1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>The connection to the logger has ended.</source>
        <translation>与记录仪的连接已断开。</translation>
    </message>
    <message>
        <source>The connection to the logger on %1 has ended.</source>
        <translation>与 %1 上记录仪的连接已断开。</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot; has stopped. Press Start to go on once the logger is connected again.</source>
        <translation>向“%1”的记录已停止。记录仪重新连接后，按“开始”继续记录。</translation>
    </message>
    <message>
        <source>The download broke off: %1 of %2 records were received.</source>
        <translation>下载中断：已收到 %2 条记录中的 %1 条。</translation>
    </message>
    <message>
        <source>The logger refused the parameters; its settings are unchanged.</source>
        <translation>记录仪拒绝了这些参数，其设置未改变。</translation>
    </message>
    <message>
        <source>&amp;Alarms</source>
        <translation>报警(&amp;A)</translation>
    </message>
    <message>
        <source>Alarms...</source>
        <translation>报警...</translation>
    </message>
    <message>
        <source>Alarm Settings...</source>
        <translation>报警设置...</translation>
    </message>
    <message>
        <source>No alarm</source>
        <translation>无报警</translation>
    </message>
    <message>
        <source>Alarms: %1 raised, %2 acknowledged</source>
        <translation>报警：%1 个已触发，%2 个已确认</translation>
    </message>
    <message>
        <source>The password could not be stored: %1</source>
        <translation>无法保存密码：%1</translation>
    </message>
    <message>
        <source>MQTT publishing...</source>
        <translation>MQTT 发布...</translation>
    </message>
    <message>
        <source>The password cannot be kept: %1</source>
        <translation>无法保存密码：%1</translation>
    </message>
    <message>
        <source>&amp;Publish</source>
        <translation>发布(&amp;P)</translation>
    </message>
    <message>
        <source>The device %1 chosen in Options is not available. The device plug-ins found are used instead.</source>
        <translation>选项中选择的设备 %1 不可用。改用找到的设备插件。</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <source>The file is no workbook this program can read: %1</source>
        <translation>该文件不是本程序能读取的工作簿：%1</translation>
    </message>
    <message>
        <source>it is no ZIP archive, as an .ods workbook is.</source>
        <translation>它不是 ZIP 压缩包，而 .ods 工作簿应当是。</translation>
    </message>
    <message>
        <source>it declares a document type, which no workbook needs (entities are not expanded).</source>
        <translation>它声明了文档类型，工作簿不需要这个（不展开实体）。</translation>
    </message>
    <message>
        <source>row %1 has cells past the last column a sheet has.</source>
        <translation>第 %1 行有超出工作表最后一列的单元格。</translation>
    </message>
    <message>
        <source>its shared strings exceed 1 GB.</source>
        <translation>其共享字符串超过 1 GB。</translation>
    </message>
    <message>
        <source>it is no ZIP archive, as an .xlsx workbook is.</source>
        <translation>它不是 ZIP 压缩包，而 .xlsx 工作簿应当是。</translation>
    </message>
    <message>
        <source>a cell names a shared string that is not there.</source>
        <translation>某个单元格引用了不存在的共享字符串。</translation>
    </message>
    <message>
        <source>row %1 is followed by a row without a number.</source>
        <translation>第 %1 行之后是一个没有行号的行。</translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <source>The file is no ZIP archive, as an .xlsx or .ods workbook is.</source>
        <translation>该文件不是 ZIP 压缩包，而 .xlsx 或 .ods 工作簿应当是。</translation>
    </message>
    <message>
        <source>The workbook has no part &quot;%1&quot;.</source>
        <translation>工作簿中没有部件“%1”。</translation>
    </message>
    <message>
        <source>The workbook&apos;s part &quot;%1&quot; claims %2 MB, more than any sheet this program reads.</source>
        <translation>工作簿的部件“%1”声称有 %2 MB，超过本程序读取的任何工作表。</translation>
    </message>
    <message>
        <source>The workbook is encrypted.</source>
        <translation>工作簿已加密。</translation>
    </message>
    <message>
        <source>The workbook&apos;s part &quot;%1&quot; cannot be unpacked.</source>
        <translation>工作簿的部件“%1”无法解压。</translation>
    </message>
    <message>
        <source>The workbook is damaged: a part cannot be unpacked.</source>
        <translation>工作簿已损坏：有部件无法解压。</translation>
    </message>
    <message>
        <source>The workbook unpacks to more than it declares or than any sheet this program reads; it is damaged or made to exhaust memory.</source>
        <translation>工作簿解压后超过其声明的大小或本程序读取的任何工作表；它已损坏或是为耗尽内存而制作的。</translation>
    </message>
    <message>
        <source>The workbook is damaged: a part does not match its declared size and checksum.</source>
        <translation>工作簿已损坏：有部件与其声明的大小和校验和不符。</translation>
    </message>
</context>
<context>
    <name>dlgExport</name>
    <message>
        <source>Table(XLSX)</source>
        <translation>表格(XLSX)</translation>
    </message>
    <message>
        <source>Table(CSV)</source>
        <translation>表格(CSV)</translation>
    </message>
    <message>
        <source>Table(XLS)</source>
        <translation>表格(XLS)</translation>
    </message>
    <message>
        <source>Chart(JPG)</source>
        <translation>图表(JPG)</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
</context>
</TS>
