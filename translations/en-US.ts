<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AlarmLog</name>
    <message>
        <source>raised</source>
        <translation>raised</translation>
    </message>
    <message>
        <source>acknowledged</source>
        <translation>acknowledged</translation>
    </message>
    <message>
        <source>cleared</source>
        <translation>cleared</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Raised</source>
        <translation>Raised</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>Cleared</translation>
    </message>
    <message>
        <source>Acknowledged by</source>
        <translation>Acknowledged by</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
</context>
<context>
    <name>AlarmMonitor</name>
    <message>
        <source>acknowledged on the desktop notice</source>
        <translation>acknowledged on the desktop notice</translation>
    </message>
</context>
<context>
    <name>AlarmNotices</name>
    <message>
        <source>E-mail not sent: more than %1 messages in an hour.</source>
        <translation>E-mail not sent: more than %1 messages in an hour.</translation>
    </message>
    <message>
        <source>E-mail not sent: no server or no recipient is set.</source>
        <translation>E-mail not sent: no server or no recipient is set.</translation>
    </message>
    <message>
        <source>Alarm: %1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>Alarm acknowledged: %1</source>
        <translation>Alarm acknowledged: %1</translation>
    </message>
    <message>
        <source>Alarm cleared: %1</source>
        <translation>Alarm cleared: %1</translation>
    </message>
    <message>
        <source>%1, item %2</source>
        <translation>%1, item %2</translation>
    </message>
    <message>
        <source>%1 (limit %2) at %3, item %4</source>
        <translation>%1 (limit %2) at %3, item %4</translation>
    </message>
</context>
<context>
    <name>AlarmRule</name>
    <message>
        <source>Temperature high</source>
        <translation>Temperature high</translation>
    </message>
    <message>
        <source>Temperature low</source>
        <translation>Temperature low</translation>
    </message>
    <message>
        <source>Humidity high</source>
        <translation>Humidity high</translation>
    </message>
    <message>
        <source>Humidity low</source>
        <translation>Humidity low</translation>
    </message>
    <message>
        <source>Dew Point high</source>
        <translation>Dew Point high</translation>
    </message>
    <message>
        <source>Dew Point low</source>
        <translation>Dew Point low</translation>
    </message>
    <message>
        <source>Wet Bulb high</source>
        <translation>Wet Bulb high</translation>
    </message>
    <message>
        <source>Wet Bulb low</source>
        <translation>Wet Bulb low</translation>
    </message>
    <message>
        <source>No readings</source>
        <translation>No readings</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
</context>
<context>
    <name>AlarmWindow</name>
    <message>
        <source>Acknowledge...</source>
        <translation>Acknowledge...</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Notices that failed</source>
        <translation>Notices that failed</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>--%1: &quot;%2&quot; is no time; write it as 2026-12-18T06:00:00, a date, or with an offset (+01:00, Z).</source>
        <translation>--%1: &quot;%2&quot; is no time; write it as 2026-12-18T06:00:00, a date, or with an offset (+01:00, Z).</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation>Unknown command &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 takes no option --%2.</source>
        <translation>%1 takes no option --%2.</translation>
    </message>
    <message>
        <source>--%1 is given more than once.</source>
        <translation>--%1 is given more than once.</translation>
    </message>
    <message>
        <source>import needs one file to read.</source>
        <translation>import needs one file to read.</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>Unexpected argument &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--item needs a name.</source>
        <translation>--item needs a name.</translation>
    </message>
    <message>
        <source>--id needs an item number as hb752-cli list shows it.</source>
        <translation>--id needs an item number as hb752-cli list shows it.</translation>
    </message>
    <message>
        <source>Name the item with either --item or --id.</source>
        <translation>Name the item with either --item or --id.</translation>
    </message>
    <message>
        <source>--from must be earlier than --to.</source>
        <translation>--from must be earlier than --to.</translation>
    </message>
    <message>
        <source>--format must be csv, xlsx, xls or pdf.</source>
        <translation>--format must be csv, xlsx, xls or pdf.</translation>
    </message>
    <message>
        <source>--output needs the file to write.</source>
        <translation>--output needs the file to write.</translation>
    </message>
    <message>
        <source>--name needs a name.</source>
        <translation>--name needs a name.</translation>
    </message>
    <message>
        <source>Usage: hb752-cli list

Lists the measure items of the item journal, one line each, fields apart by tabs:
id, name, kind (live, import or store), readings, first and last time.
Reads the journal while a window or a recorder writes it.
</source>
        <translation>Usage: hb752-cli list

Lists the measure items of the item journal, one line each, fields apart by tabs:
id, name, kind (live, import or store), readings, first and last time.
Reads the journal while a window or a recorder writes it.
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
        <translation>Usage: hb752-cli export (--item NAME | --id N) --format csv|xlsx|xls|pdf --output FILE
                       [--from TIME] [--to TIME] [--fahrenheit]

Writes the readings of an item as the window&apos;s Export does.
  --from TIME   only readings at or after TIME
  --to TIME     only readings before TIME
  --fahrenheit  temperatures in degrees Fahrenheit (Celsius otherwise)
TIME is ISO 8601 (2026-12-18T06:00:00 or 2026-12-18), local time unless it
carries an offset (+01:00 or Z).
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
        <translation>Usage: hb752-cli summary (--item NAME | --id N) [--from TIME] [--to TIME] [--json]
                        [--fahrenheit]

Shows the statistics and the Summary tab of an item: count, minimum, maximum
and average of each quantity, time beyond the alarm limits, excursions and the
mean kinetic temperature.
  --json        the figures as a JSON object
TIME as for export.
</translation>
    </message>
    <message>
        <source>Usage: hb752-cli import FILE [--name NAME]

Imports an .xls or .csv file written by the export as a new item of the journal,
named NAME or Import&lt;N&gt;. Refused while a window or a recorder holds the journal.
</source>
        <translation>Usage: hb752-cli import FILE [--name NAME]

Imports an .xls or .csv file written by the export as a new item of the journal,
named NAME or Import&lt;N&gt;. Refused while a window or a recorder holds the journal.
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
        <translation>Usage: hb752-cli record [--item NAME]

Records the logger&apos;s live readings into the journal without a window, into the
live item NAME (made when missing) or the active item, at the sample rate and
limit of the options. Waits for the logger while it is unplugged. Reports each
event on stderr in the form the systemd journal reads (&lt;N&gt; priority first).
SIGTERM or Ctrl+C: the journal is written and it ends with exit code 0.
Only one window or recorder runs on a machine at a time.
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
        <translation>Usage: hb752-cli COMMAND [OPTIONS]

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
</translation>
    </message>
    <message>
        <source>An .%1 sheet holds at most %2 readings and these are %3; choose a shorter time with --from and --to, or CSV.</source>
        <translation>An .%1 sheet holds at most %2 readings and these are %3; choose a shorter time with --from and --to, or CSV.</translation>
    </message>
    <message>
        <source>%1 cannot be written (%2).</source>
        <translation>%1 cannot be written (%2).</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 cannot be read.</translation>
    </message>
    <message>
        <source>Nothing has been imported; import once the journal can be written, or with the window&apos;s Import.</source>
        <translation>Nothing has been imported; import once the journal can be written, or with the window&apos;s Import.</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1); the import is not complete.</source>
        <translation>The item journal cannot be written (%1); the import is not complete.</translation>
    </message>
    <message>
        <source>There is no item journal at %1: nothing has been recorded here yet.</source>
        <translation>There is no item journal at %1: nothing has been recorded here yet.</translation>
    </message>
    <message>
        <source>The item journal %1 cannot be read (%2).</source>
        <translation>The item journal %1 cannot be read (%2).</translation>
    </message>
    <message>
        <source>No item has the id %1.</source>
        <translation>No item has the id %1.</translation>
    </message>
    <message>
        <source>No item is named &quot;%1&quot;.</source>
        <translation>No item is named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 items are named &quot;%2&quot; (ids %3); name one with --id.</source>
        <translation>%1 items are named &quot;%2&quot; (ids %3); name one with --id.</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; has no readings in that time.</source>
        <translation>The item &quot;%1&quot; has no readings in that time.</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; has no readings.</source>
        <translation>The item &quot;%1&quot; has no readings.</translation>
    </message>
    <message>
        <source>No complete device plug-in was found in %1.</source>
        <translation>No complete device plug-in was found in %1.</translation>
    </message>
    <message>
        <source>The item journal in %1 is in use by another copy of the program (a window or a recorder).</source>
        <translation>The item journal in %1 is in use by another copy of the program (a window or a recorder).</translation>
    </message>
    <message>
        <source>The item journal in %1 cannot be opened.</source>
        <translation>The item journal in %1 cannot be opened.</translation>
    </message>
    <message>
        <source>The item journal in %1 can only be read; nothing could be kept in it.</source>
        <translation>The item journal in %1 can only be read; nothing could be kept in it.</translation>
    </message>
    <message>
        <source>The item journal is damaged and cannot be replaced; nothing could be kept in it.</source>
        <translation>The item journal is damaged and cannot be replaced; nothing could be kept in it.</translation>
    </message>
    <message>
        <source>The item journal was damaged and has been moved to %1. A new journal has been started.</source>
        <translation>The item journal was damaged and has been moved to %1. A new journal has been started.</translation>
    </message>
    <message>
        <source>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</source>
        <translation>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1). The readings wait in memory and are written as soon as the disk allows.</source>
        <translation>The item journal cannot be written (%1). The readings wait in memory and are written as soon as the disk allows.</translation>
    </message>
    <message>
        <source>Entries of the item journal that cannot be readings or items have been left out: %1 readings, %2 items.</source>
        <translation>Entries of the item journal that cannot be readings or items have been left out: %1 readings, %2 items.</translation>
    </message>
    <message>
        <source>Items whose readings were not all kept in the item journal (an import cut short) have been removed: %1.</source>
        <translation>Items whose readings were not all kept in the item journal (an import cut short) have been removed: %1.</translation>
    </message>
    <message>
        <source>hb752-cli --help lists the commands.</source>
        <translation>hb752-cli --help lists the commands.</translation>
    </message>
    <message>
        <source>The active item &quot;%1&quot; takes no live readings; name a live item with --item.</source>
        <translation>The active item &quot;%1&quot; takes no live readings; name a live item with --item.</translation>
    </message>
    <message>
        <source>%1 items are named &quot;%2&quot;; rename one in the window, or name another item.</source>
        <translation>%1 items are named &quot;%2&quot;; rename one in the window, or name another item.</translation>
    </message>
    <message>
        <source>The live item &quot;%1&quot; has been made.</source>
        <translation>The live item &quot;%1&quot; has been made.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes no live readings: Store Data and imported items only take downloads and imports. Name a live item.</source>
        <translation>&quot;%1&quot; takes no live readings: Store Data and imported items only take downloads and imports. Name a live item.</translation>
    </message>
    <message>
        <source>every reading</source>
        <translation>every reading</translation>
    </message>
    <message>
        <source>one reading every %1 ms</source>
        <translation>one reading every %1 ms</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot;, %2.</source>
        <translation>Recording into &quot;%1&quot;, %2.</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot;, %2, up to %3 readings.</source>
        <translation>Recording into &quot;%1&quot;, %2, up to %3 readings.</translation>
    </message>
    <message>
        <source>This recorder does not start.</source>
        <translation>This recorder does not start.</translation>
    </message>
    <message>
        <source>The item journal is written again.</source>
        <translation>The item journal is written again.</translation>
    </message>
    <message>
        <source>Alarm raised: %1.</source>
        <translation>Alarm raised: %1.</translation>
    </message>
    <message>
        <source>Alarm cleared: %1.</source>
        <translation>Alarm cleared: %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 readings, the limit of the options; later readings are not recorded.</source>
        <translation>&quot;%1&quot; holds %2 readings, the limit of the options; later readings are not recorded.</translation>
    </message>
    <message>
        <source>Connected to the logger.</source>
        <translation>Connected to the logger.</translation>
    </message>
    <message>
        <source>The logger was disconnected; recording waits for it.</source>
        <translation>The logger was disconnected; recording waits for it.</translation>
    </message>
    <message>
        <source>The logger says: %1</source>
        <translation>The logger says: %1</translation>
    </message>
    <message>
        <source>Recorder started; the item journal is in %1.</source>
        <translation>Recorder started; the item journal is in %1.</translation>
    </message>
    <message>
        <source>Stopped; the item journal could not take the last readings.</source>
        <translation>Stopped; the item journal could not take the last readings.</translation>
    </message>
    <message>
        <source>Stopped; the item journal is written.</source>
        <translation>Stopped; the item journal is written.</translation>
    </message>
    <message>
        <source>%1 (id %2): %3 readings from %4 to %5</source>
        <translation>%1 (id %2): %3 readings from %4 to %5</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>The device %1 chosen in Options is not available (%2). The device plug-ins found are used instead.</source>
        <translation>The device %1 chosen in Options is not available (%2). The device plug-ins found are used instead.</translation>
    </message>
</context>
<context>
    <name>CommandHook</name>
    <message>
        <source>The alarm command %1 could not start: %2</source>
        <translation>The alarm command %1 could not start: %2</translation>
    </message>
    <message>
        <source>The alarm command %1 was stopped after %2 s.</source>
        <translation>The alarm command %1 was stopped after %2 s.</translation>
    </message>
    <message>
        <source>The alarm command %1 crashed.</source>
        <translation>The alarm command %1 crashed.</translation>
    </message>
    <message>
        <source>The alarm command %1 ended with code %2.</source>
        <translation>The alarm command %1 ended with code %2.</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>The file is no table: it holds bytes that are not UTF-8 text.</source>
        <translation>The file is no table: it holds bytes that are not UTF-8 text.</translation>
    </message>
    <message>
        <source>Row %1 has a quote that is not closed where its field ends.</source>
        <translation>Row %1 has a quote that is not closed where its field ends.</translation>
    </message>
    <message>
        <source>Row %1 is longer than %2 MB; no table this program writes has such rows.</source>
        <translation>Row %1 is longer than %2 MB; no table this program writes has such rows.</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>The file cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>DMMChart</name>
    <message>
        <source>Fit to readings</source>
        <translation>Fit to readings</translation>
    </message>
</context>
<context>
    <name>DataModel</name>
    <message>
        <source>NO.</source>
        <translation>NO.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Dew Point</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>Wet Bulb</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>No desktop session bus: %1</source>
        <translation>No desktop session bus: %1</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>Desktop notice failed: %1</source>
        <translation>Desktop notice failed: %1</translation>
    </message>
</context>
<context>
    <name>DlgAlarms</name>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>Alarm Settings</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hysteresis</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Dew Point</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>Wet Bulb</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>The logger&apos;s</source>
        <translation>The logger&apos;s</translation>
    </message>
    <message>
        <source>Set here</source>
        <translation>Set here</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>No readings for</source>
        <translation>No readings for</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Desktop notice</source>
        <translation>Desktop notice</translation>
    </message>
    <message>
        <source>Sound until acknowledged</source>
        <translation>Sound until acknowledged</translation>
    </message>
    <message>
        <source>Notify an alarm again after</source>
        <translation>Notify an alarm again after</translation>
    </message>
    <message>
        <source>Run a command</source>
        <translation>Run a command</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>One argument a line</source>
        <translation>One argument a line</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Time limit</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source>Send e-mail</source>
        <translation>Send e-mail</translation>
    </message>
    <message>
        <source>SMTP server</source>
        <translation>SMTP server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>No log-in</source>
        <translation>No log-in</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Forget the stored password</source>
        <translation>Forget the stored password</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Addresses, separated by commas</source>
        <translation>Addresses, separated by commas</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>The system&apos;s certificate authorities</source>
        <translation>The system&apos;s certificate authorities</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>Connect time limit</source>
        <translation>Connect time limit</translation>
    </message>
    <message>
        <source>Answer time limit</source>
        <translation>Answer time limit</translation>
    </message>
    <message>
        <source>Messages an hour at most</source>
        <translation>Messages an hour at most</translation>
    </message>
</context>
<context>
    <name>DlgDeviceSettings</name>
    <message>
        <source>%1 Settings</source>
        <translation>%1 Settings</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>en-US</source>
        <comment>the language code of this translation</comment>
        <translation>en-US</translation>
    </message>
    <message>
        <source>Reading the sensor...</source>
        <translation>Reading the sensor...</translation>
    </message>
    <message>
        <source>Read: %1</source>
        <translation>Read: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation>The settings were not saved: %1</translation>
    </message>
</context>
<context>
    <name>DlgMqtt</name>
    <message>
        <source>MQTT publishing</source>
        <translation>MQTT publishing</translation>
    </message>
    <message>
        <source>Publish readings to an MQTT broker</source>
        <translation>Publish readings to an MQTT broker</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Use TLS</source>
        <translation>Use TLS</translation>
    </message>
    <message>
        <source>CA file</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>Client certificate</source>
        <translation>Client certificate</translation>
    </message>
    <message>
        <source>Client key</source>
        <translation>Client key</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Forget the stored password</source>
        <translation>Forget the stored password</translation>
    </message>
    <message>
        <source>Client id</source>
        <translation>Client id</translation>
    </message>
    <message>
        <source>Topic prefix</source>
        <translation>Topic prefix</translation>
    </message>
    <message>
        <source>QoS</source>
        <translation>QoS</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Longest wait between reconnects</source>
        <translation>Longest wait between reconnects</translation>
    </message>
    <message>
        <source> h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Send missed readings of the last</source>
        <translation>Send missed readings of the last</translation>
    </message>
    <message>
        <source>Announce the sensors to Home Assistant</source>
        <translation>Announce the sensors to Home Assistant</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>(stored; type to replace)</source>
        <translation>(stored; type to replace)</translation>
    </message>
    <message>
        <source>Enter the broker&apos;s host.</source>
        <translation>Enter the broker&apos;s host.</translation>
    </message>
    <message>
        <source>The topic prefix may not hold &apos;#&apos; or &apos;+&apos;, nor begin or end with &apos;/&apos;.</source>
        <translation>The topic prefix may not hold &apos;#&apos; or &apos;+&apos;, nor begin or end with &apos;/&apos;.</translation>
    </message>
    <message>
        <source>A client certificate needs its key, and a key its certificate.</source>
        <translation>A client certificate needs its key, and a key its certificate.</translation>
    </message>
    <message>
        <source>Can not read the file &quot;%1&quot;.</source>
        <translation>Can not read the file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>DlgOption</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Sample Rate</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Sample Points</source>
        <translation>Sample Points</translation>
    </message>
    <message>
        <source>Infinite</source>
        <translation>Infinite</translation>
    </message>
    <message>
        <source>Skip Repeat</source>
        <translation>Skip Repeat</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Automatic (the last plug-in found)</source>
        <translation>Automatic (the last plug-in found)</translation>
    </message>
</context>
<context>
    <name>DlgSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unit</translation>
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
        <translation>Storage Interval</translation>
    </message>
    <message>
        <source>(0-3600)</source>
        <translation>(0-3600)</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Auto Power</source>
        <translation>Auto Power</translation>
    </message>
    <message>
        <source>(5-60)</source>
        <translation>(5-60)</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>yyyy/M/d H:mm:ss</source>
        <translation>yyyy/M/d H:mm:ss</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>High Temperature </source>
        <translation>High Temperature </translation>
    </message>
    <message>
        <source>(-20.0-70.0)</source>
        <translation>(-20.0-70.0)</translation>
    </message>
    <message>
        <source>Low Temperature </source>
        <translation>Low Temperature </translation>
    </message>
    <message>
        <source>High Humidity </source>
        <translation>High Humidity </translation>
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
        <translation>Low Humidity</translation>
    </message>
    <message>
        <source>High Dew Point </source>
        <translation>High Dew Point </translation>
    </message>
    <message>
        <source>(-78.2-70.0)</source>
        <translation>(-78.2-70.0)</translation>
    </message>
    <message>
        <source>Low Dew Point </source>
        <translation>Low Dew Point </translation>
    </message>
    <message>
        <source>High Wet Bulb </source>
        <translation>High Wet Bulb </translation>
    </message>
    <message>
        <source>(-21.6-70.0)</source>
        <translation>(-21.6-70.0)</translation>
    </message>
    <message>
        <source>Low Wet Bulb </source>
        <translation>Low Wet Bulb </translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Temperature </source>
        <translation>Temperature </translation>
    </message>
    <message>
        <source>(-12.8-12.7)</source>
        <translation>(-12.8-12.7)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Dew Point</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>Wet Bulb</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>HB752 cannot tell whether another copy is running: the lock file %1 cannot be used (%2).</source>
        <translation>HB752 cannot tell whether another copy is running: the lock file %1 cannot be used (%2).</translation>
    </message>
    <message>
        <source>HB752 is already running on this computer, started by user %1 (process %2). Only one copy can run at a time.</source>
        <translation>HB752 is already running on this computer, started by user %1 (process %2). Only one copy can run at a time.</translation>
    </message>
    <message>
        <source>HB752 is already running on this computer (it holds %1). Only one copy can run at a time.</source>
        <translation>HB752 is already running on this computer (it holds %1). Only one copy can run at a time.</translation>
    </message>
</context>
<context>
    <name>LoggerWatch</name>
    <message>
        <source>The logger is not plugged in; waiting for it.</source>
        <translation>The logger is not plugged in; waiting for it.</translation>
    </message>
    <message>
        <source>The logger cannot be opened; trying again in %1 s.</source>
        <translation>The logger cannot be opened; trying again in %1 s.</translation>
    </message>
    <message>
        <source>The logger does not answer; trying again in %1 s.</source>
        <translation>The logger does not answer; trying again in %1 s.</translation>
    </message>
</context>
<context>
    <name>MailSender</name>
    <message>
        <source>E-mail not sent: %1</source>
        <translation>E-mail not sent: %1</translation>
    </message>
</context>
<context>
    <name>ManualViewer</name>
    <message>
        <source>The manual was not found. It belongs here:
%1</source>
        <translation>The manual was not found. It belongs here:
%1</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>MqttClient</name>
    <message>
        <source>TLS failed: the broker&apos;s certificate is not trusted by the CA file, does not name the host, or the broker does not speak TLS.</source>
        <translation>TLS failed: the broker&apos;s certificate is not trusted by the CA file, does not name the host, or the broker does not speak TLS.</translation>
    </message>
    <message>
        <source>No broker host or port is set.</source>
        <translation>No broker host or port is set.</translation>
    </message>
    <message>
        <source>Can not read the file &quot;%1&quot;.</source>
        <translation>Can not read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A client certificate needs its key, and a key its certificate.</source>
        <translation>A client certificate needs its key, and a key its certificate.</translation>
    </message>
    <message>
        <source>No answer from the broker at %1:%2 (%3).</source>
        <translation>No answer from the broker at %1:%2 (%3).</translation>
    </message>
    <message>
        <source>The broker refused the connection: %1</source>
        <translation>The broker refused the connection: %1</translation>
    </message>
    <message>
        <source>The broker closed the connection.</source>
        <translation>The broker closed the connection.</translation>
    </message>
</context>
<context>
    <name>MqttPublisher</name>
    <message>
        <source>MQTT: not publishing: %1</source>
        <translation>MQTT: not publishing: %1</translation>
    </message>
    <message>
        <source>MQTT: not publishing</source>
        <translation>MQTT: not publishing</translation>
    </message>
    <message>
        <source>MQTT: connecting to %1</source>
        <translation>MQTT: connecting to %1</translation>
    </message>
    <message>
        <source>MQTT: connected to %1</source>
        <translation>MQTT: connected to %1</translation>
    </message>
    <message>
        <source>MQTT: not connected to %1: %2 Trying again.</source>
        <translation>MQTT: not connected to %1: %2 Trying again.</translation>
    </message>
    <message numerus="yes">
        <source>MQTT: %n missed reading(s) older than %1 h were not sent.</source>
        <translation>
            <numerusform>MQTT: %n missed reading older than %1 h was not sent.</numerusform>
            <numerusform>MQTT: %n missed readings older than %1 h were not sent.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecorderProcess</name>
    <message>
        <source>The recorder hb752-cli record, started by user %1 (process %2), is recording on this computer, so the window does not start. To use the window, stop the recorder first (systemctl --user stop hb752-recorder).</source>
        <translation>The recorder hb752-cli record, started by user %1 (process %2), is recording on this computer, so the window does not start. To use the window, stop the recorder first (systemctl --user stop hb752-recorder).</translation>
    </message>
</context>
<context>
    <name>SheetRows</name>
    <message>
        <source>The sheet claims a row %1; a sheet has at most %2 rows.</source>
        <translation>The sheet claims a row %1; a sheet has at most %2 rows.</translation>
    </message>
</context>
<context>
    <name>SheetXml</name>
    <message>
        <source>the sheet&apos;s XML ends inside a tag.</source>
        <translation>the sheet&apos;s XML ends inside a tag.</translation>
    </message>
    <message>
        <source>the sheet&apos;s XML ends inside a comment.</source>
        <translation>the sheet&apos;s XML ends inside a comment.</translation>
    </message>
    <message>
        <source>it declares a document type or holds CDATA, which no worksheet needs (entities are not expanded).</source>
        <translation>it declares a document type or holds CDATA, which no worksheet needs (entities are not expanded).</translation>
    </message>
</context>
<context>
    <name>SummaryTable</name>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Low Limit</source>
        <translation>Low Limit</translation>
    </message>
    <message>
        <source>High Limit</source>
        <translation>High Limit</translation>
    </message>
    <message>
        <source>Time in Range</source>
        <translation>Time in Range</translation>
    </message>
    <message>
        <source>Time Below</source>
        <translation>Time Below</translation>
    </message>
    <message>
        <source>Time Above</source>
        <translation>Time Above</translation>
    </message>
    <message>
        <source>Excursions Below</source>
        <translation>Excursions Below</translation>
    </message>
    <message>
        <source>Excursions Above</source>
        <translation>Excursions Above</translation>
    </message>
    <message>
        <source>Longest</source>
        <translation>Longest</translation>
    </message>
    <message>
        <source>Longest Side</source>
        <translation>Longest Side</translation>
    </message>
    <message>
        <source>Longest From</source>
        <translation>Longest From</translation>
    </message>
    <message>
        <source>Longest Spans a Gap</source>
        <translation>Longest Spans a Gap</translation>
    </message>
    <message>
        <source>Open Since</source>
        <translation>Open Since</translation>
    </message>
    <message>
        <source>Readings Below</source>
        <translation>Readings Below</translation>
    </message>
    <message>
        <source>Readings Above</source>
        <translation>Readings Above</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Dew Point</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>Wet Bulb</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>Above</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>Below</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Total Duration</source>
        <translation>Total Duration</translation>
    </message>
    <message>
        <source>Time Without Readings</source>
        <translation>Time Without Readings</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Longest Gap</source>
        <translation>Longest Gap</translation>
    </message>
    <message>
        <source>Longest Gap From</source>
        <translation>Longest Gap From</translation>
    </message>
    <message>
        <source>Expected Interval</source>
        <translation>Expected Interval</translation>
    </message>
    <message>
        <source>Mean Kinetic Temperature</source>
        <translation>Mean Kinetic Temperature</translation>
    </message>
    <message>
        <source>MKT Weighting</source>
        <translation>MKT Weighting</translation>
    </message>
    <message>
        <source>time-weighted; ΔH/R = 10000 K</source>
        <translation>time-weighted; ΔH/R = 10000 K</translation>
    </message>
    <message>
        <source>The limits changed during the recording; the table shows the last.</source>
        <translation>The limits changed during the recording; the table shows the last.</translation>
    </message>
</context>
<context>
    <name>TableImport</name>
    <message>
        <source>The file is no workbook this program can read: %1</source>
        <translation>The file is no workbook this program can read: %1</translation>
    </message>
    <message>
        <source>not an Excel 97-2003 workbook.</source>
        <translation>not an Excel 97-2003 workbook.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 is no regular file.</source>
        <translation>%1 is no regular file.</translation>
    </message>
    <message>
        <source>The data is imported successfully.</source>
        <translation>The data were imported successfully.</translation>
    </message>
    <message>
        <source>The datas is imported failed.</source>
        <translation>The datas is imported failed.</translation>
    </message>
    <message>
        <source>Table File(*.xls *.xlsx *.ods *.csv)</source>
        <translation>Table File(*.xls *.xlsx *.ods *.csv)</translation>
    </message>
</context>
<context>
    <name>TableReadings</name>
    <message>
        <source>Row %1 names the columns, but none of them is a time column (&quot;Time&quot;, &quot;Timestamp&quot;, &quot;Date Time&quot;, &quot;Epoch&quot; or &quot;时间&quot;).</source>
        <translation>Row %1 names the columns, but none of them is a time column (&quot;Time&quot;, &quot;Timestamp&quot;, &quot;Date Time&quot;, &quot;Epoch&quot; or &quot;时间&quot;).</translation>
    </message>
    <message>
        <source>Row %1 names the columns, but none of them is a temperature column (&quot;Temperature&quot;, &quot;Temp&quot; or &quot;温度&quot;).</source>
        <translation>Row %1 names the columns, but none of them is a temperature column (&quot;Temperature&quot;, &quot;Temp&quot; or &quot;温度&quot;).</translation>
    </message>
    <message>
        <source>Column &quot;%1&quot; gives its unit as &quot;%2&quot;; this program reads %3.</source>
        <translation>Column &quot;%1&quot; gives its unit as &quot;%2&quot;; this program reads %3.</translation>
    </message>
    <message>
        <source>Row %1, column %2: &quot;%3&quot; is no %4.</source>
        <translation>Row %1, column %2: &quot;%3&quot; is no %4.</translation>
    </message>
    <message>
        <source>temperature (a number, optionally with ℃ or ℉)</source>
        <translation>temperature (a number, optionally with ℃ or ℉)</translation>
    </message>
    <message>
        <source>humidity (a number, optionally with %RH)</source>
        <translation>humidity (a number, optionally with %RH)</translation>
    </message>
    <message>
        <source>Row %1, column %2: %3 is outside what a thermo-hygrometer reports (%4 to %5 %6).</source>
        <translation>Row %1, column %2: %3 is outside what a thermo-hygrometer reports (%4 to %5 %6).</translation>
    </message>
    <message>
        <source>Row %1 has %2 cells; the columns read need %3.</source>
        <translation>Row %1 has %2 cells; the columns read need %3.</translation>
    </message>
    <message>
        <source>The dates mix day-first and month-first orders (row %1 is one of them).</source>
        <translation>The dates mix day-first and month-first orders (row %1 is one of them).</translation>
    </message>
    <message>
        <source>The dates from row %1 on could be day/month or month/day: no day above 12 tells which. Write them as yyyy-MM-dd.</source>
        <translation>The dates from row %1 on could be day/month or month/day: no day above 12 tells which. Write them as yyyy-MM-dd.</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time could not be read (the first in row %1).</source>
        <translation>
            <numerusform>%n row left out: its time could not be read (row %1).</numerusform>
            <numerusform>%n rows left out: their time could not be read (the first in row %1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time does not exist (the first in row %1).</source>
        <translation>
            <numerusform>%n row left out: its time does not exist (row %1).</numerusform>
            <numerusform>%n rows left out: their time does not exist (the first in row %1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their time does not exist.</source>
        <translation>
            <numerusform>%n row left out: its time does not exist.</numerusform>
            <numerusform>%n rows left out: their time does not exist.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) left out: their local time falls in the hour skipped when summer time begins (the first at %1).</source>
        <translation>
            <numerusform>%n row left out: its local time falls in the hour skipped when summer time begins (%1).</numerusform>
            <numerusform>%n rows left out: their local time falls in the hour skipped when summer time begins (the first at %1).</numerusform>
        </translation>
    </message>
    <message>
        <source>The rows were not in time order; they have been imported sorted by time.</source>
        <translation>The rows were not in time order; they have been imported sorted by time.</translation>
    </message>
    <message>
        <source>The file holds no table: it has no rows.</source>
        <translation>The file holds no table: it has no rows.</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>The datas is exported failed: an .xlsx sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</source>
        <translation>The data could not be exported: an .xlsx sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</translation>
    </message>
    <message>
        <source>Export the datas to a CSV file.</source>
        <translation>Export the data to a CSV file</translation>
    </message>
    <message>
        <source>Exporting the readings...</source>
        <translation>Exporting the readings…</translation>
    </message>
    <message>
        <source>Importing the readings...</source>
        <translation>Importing the readings…</translation>
    </message>
    <message>
        <source>TEMP</source>
        <translation>TEMP</translation>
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
        <translation>HUMI</translation>
    </message>
    <message>
        <source>%RH</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>WB</source>
        <translation>WB</translation>
    </message>
    <message>
        <source>Item Tool</source>
        <translation>Item Tool</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Dew Point</translation>
    </message>
    <message>
        <source>Wet Bulb</source>
        <translation>Wet Bulb</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Set to active</source>
        <translation>Set to active</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Can not open file.</source>
        <translation>Cannot open the file.</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>MIN</source>
        <translation>MIN</translation>
    </message>
    <message>
        <source>MAX</source>
        <translation>MAX</translation>
    </message>
    <message>
        <source>AVG</source>
        <translation>AVG</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Store Data</source>
        <translation>Store Data</translation>
    </message>
    <message>
        <source>Live Data</source>
        <translation>Live Data</translation>
    </message>
    <message>
        <source>Date Time</source>
        <translation>Date Time</translation>
    </message>
    <message>
        <source>%1 v%2 </source>
        <translation>%1 v%2 </translation>
    </message>
    <message>
        <source>Failed to open device.</source>
        <translation>Failed to open device.</translation>
    </message>
    <message>
        <source>Changes will take effect when you restart application.</source>
        <translation>Changes will take effect when you restart the application.</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Are you sure delete this item?</source>
        <translation>Are you sure you want to delete this item?</translation>
    </message>
    <message>
        <source>The item journal cannot be written (%1). Recording goes on in memory; the journal is written again as soon as the disk allows.</source>
        <translation>The item journal cannot be written (%1). Recording continues in memory; the journal will be written again as soon as the disk allows.</translation>
    </message>
    <message>
        <source>The item journal in %1 is in use by another copy of the program. The items of this run are not kept.</source>
        <translation>The item journal in %1 is in use by another copy of the program. The items of this run will not be kept.</translation>
    </message>
    <message>
        <source>The item journal in %1 cannot be opened. The items of this run are not kept.</source>
        <translation>The item journal in %1 cannot be opened. The items of this run will not be kept.</translation>
    </message>
    <message>
        <source>The item journal was damaged and has been moved to %1. A new journal has been started.</source>
        <translation>The item journal was damaged and has been moved to %1. A new journal has been started.</translation>
    </message>
    <message>
        <source>The item journal in %1 can only be read. Its items are shown; new readings and changes are not kept.</source>
        <translation>The item journal in %1 can only be read. Its items are shown; new readings and changes are not kept.</translation>
    </message>
    <message>
        <source>The item journal is damaged; the readings that could be read have been restored. It cannot be replaced, so new readings and changes are not kept.</source>
        <translation>The item journal is damaged; the readings that could be read have been restored. It cannot be replaced, so new readings and changes are not kept.</translation>
    </message>
    <message>
        <source>Some entries of the item journal cannot be readings or items (impossible times or values, text in place of numbers, items without a name or of no known kind, readings of no item) and have been left out: %1 readings, %2 items.</source>
        <translation>Some entries of the item journal cannot be readings or items (impossible times or values, text in place of numbers, items without a name or of no known kind, readings of no item) and have been left out: %1 readings, %2 items.</translation>
    </message>
    <message>
        <source>The program ended before the readings of these items were all kept in the item journal (an import cut short). They have been removed; import their files again.
%1</source>
        <translation>The program ended before the readings of these items were all kept in the item journal (an import cut short). They have been removed; import their files again.
%1</translation>
    </message>
    <message>
        <source>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</source>
        <translation>The item journal was damaged; the readings that could be read have been restored. It has been moved to %1 and a new journal has been started.</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>The storing data is empty.</source>
        <translation>The logger holds no stored data.</translation>
    </message>
    <message>
        <source>Downdloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>All stored data have been downloaded.</source>
        <translation>All stored data have been downloaded.</translation>
    </message>
    <message>
        <source>Parameters saved successfully.</source>
        <translation>Parameters saved successfully.</translation>
    </message>
    <message>
        <source>The data are empty.</source>
        <translation>The data are empty.</translation>
    </message>
    <message>
        <source>Export the chart to a picture.</source>
        <translation>Export the chart to a picture.</translation>
    </message>
    <message>
        <source>These pictures could not be written:
%1</source>
        <translation>These pictures could not be written:
%1</translation>
    </message>
    <message>
        <source>The datas is exported failed: an .xls sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</source>
        <translation>The data could not be exported: an .xls sheet holds at most %1 rows, the header and %2 readings, and this item has %3 readings.</translation>
    </message>
    <message>
        <source>Export the datas to a excel file.</source>
        <translation>Export the data to an Excel file</translation>
    </message>
    <message>
        <source>The datas is exported successfully.</source>
        <translation>The data were exported successfully.</translation>
    </message>
    <message>
        <source>The datas is exported failed.</source>
        <translation>The data could not be exported.</translation>
    </message>
    <message>
        <source>Export the data to a pdf file.</source>
        <translation>Export the data to a PDF file</translation>
    </message>
    <message>
        <source>The data are exported successfully.</source>
        <translation>The data are exported successfully.</translation>
    </message>
    <message>
        <source>The data are exported failed.
%1</source>
        <translation>The data could not be exported.
%1</translation>
    </message>
    <message>
        <source>Import the datas from a excel file.</source>
        <translation>Import the data from an Excel file</translation>
    </message>
    <message>
        <source>The datas is imported failed.</source>
        <translation>The data could not be imported.</translation>
    </message>
    <message>
        <source>No device plug-in is loaded, and the readings are made by one.</source>
        <translation>No device plug-in is loaded, and the readings are made by one.</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Connect is unavailable: no logger was found. Plug in the logger (USB-serial bridge 1A86:7523).</source>
        <translation>Connect is unavailable: no logger was found. Plug in the logger (USB-serial bridge 1A86:7523).</translation>
    </message>
    <message>
        <source>Connect is unavailable: %1</source>
        <translation>Connect is unavailable: %1</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>The connection to the logger has ended.</source>
        <translation>The connection to the logger has ended.</translation>
    </message>
    <message>
        <source>The connection to the logger on %1 has ended.</source>
        <translation>The connection to the logger on %1 has ended.</translation>
    </message>
    <message>
        <source>Recording into &quot;%1&quot; has stopped. Press Start to go on once the logger is connected again.</source>
        <translation>Recording into &quot;%1&quot; has stopped. Press Start to go on once the logger is connected again.</translation>
    </message>
    <message>
        <source>The download broke off: %1 of %2 records were received.</source>
        <translation>The download broke off: %1 of %2 records were received.</translation>
    </message>
    <message>
        <source>The logger refused the parameters; its settings are unchanged.</source>
        <translation>The logger refused the parameters; its settings are unchanged.</translation>
    </message>
    <message>
        <source>&amp;Alarms</source>
        <translation>&amp;Alarms</translation>
    </message>
    <message>
        <source>Alarms...</source>
        <translation>Alarms...</translation>
    </message>
    <message>
        <source>Alarm Settings...</source>
        <translation>Alarm Settings...</translation>
    </message>
    <message>
        <source>No alarm</source>
        <translation>No alarm</translation>
    </message>
    <message>
        <source>Alarms: %1 raised, %2 acknowledged</source>
        <translation>Alarms: %1 raised, %2 acknowledged</translation>
    </message>
    <message>
        <source>The password could not be stored: %1</source>
        <translation>The password could not be stored: %1</translation>
    </message>
    <message>
        <source>MQTT publishing...</source>
        <translation>MQTT publishing...</translation>
    </message>
    <message>
        <source>The password cannot be kept: %1</source>
        <translation>The password cannot be kept: %1</translation>
    </message>
    <message>
        <source>&amp;Publish</source>
        <translation>&amp;Publish</translation>
    </message>
    <message>
        <source>The device %1 chosen in Options is not available. The device plug-ins found are used instead.</source>
        <translation>The device %1 chosen in Options is not available. The device plug-ins found are used instead.</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <source>The file is no workbook this program can read: %1</source>
        <translation>The file is no workbook this program can read: %1</translation>
    </message>
    <message>
        <source>it is no ZIP archive, as an .ods workbook is.</source>
        <translation>it is no ZIP archive, as an .ods workbook is.</translation>
    </message>
    <message>
        <source>it declares a document type, which no workbook needs (entities are not expanded).</source>
        <translation>it declares a document type, which no workbook needs (entities are not expanded).</translation>
    </message>
    <message>
        <source>row %1 has cells past the last column a sheet has.</source>
        <translation>row %1 has cells past the last column a sheet has.</translation>
    </message>
    <message>
        <source>its shared strings exceed 1 GB.</source>
        <translation>its shared strings exceed 1 GB.</translation>
    </message>
    <message>
        <source>it is no ZIP archive, as an .xlsx workbook is.</source>
        <translation>it is no ZIP archive, as an .xlsx workbook is.</translation>
    </message>
    <message>
        <source>a cell names a shared string that is not there.</source>
        <translation>a cell names a shared string that is not there.</translation>
    </message>
    <message>
        <source>row %1 is followed by a row without a number.</source>
        <translation>row %1 is followed by a row without a number.</translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <source>The file is no ZIP archive, as an .xlsx or .ods workbook is.</source>
        <translation>The file is no ZIP archive, as an .xlsx or .ods workbook is.</translation>
    </message>
    <message>
        <source>The workbook has no part &quot;%1&quot;.</source>
        <translation>The workbook has no part &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The workbook&apos;s part &quot;%1&quot; claims %2 MB, more than any sheet this program reads.</source>
        <translation>The workbook&apos;s part &quot;%1&quot; claims %2 MB, more than any sheet this program reads.</translation>
    </message>
    <message>
        <source>The workbook is encrypted.</source>
        <translation>The workbook is encrypted.</translation>
    </message>
    <message>
        <source>The workbook&apos;s part &quot;%1&quot; cannot be unpacked.</source>
        <translation>The workbook&apos;s part &quot;%1&quot; cannot be unpacked.</translation>
    </message>
    <message>
        <source>The workbook is damaged: a part cannot be unpacked.</source>
        <translation>The workbook is damaged: a part cannot be unpacked.</translation>
    </message>
    <message>
        <source>The workbook unpacks to more than it declares or than any sheet this program reads; it is damaged or made to exhaust memory.</source>
        <translation>The workbook unpacks to more than it declares or than any sheet this program reads; it is damaged or made to exhaust memory.</translation>
    </message>
    <message>
        <source>The workbook is damaged: a part does not match its declared size and checksum.</source>
        <translation>The workbook is damaged: a part does not match its declared size and checksum.</translation>
    </message>
</context>
<context>
    <name>dlgExport</name>
    <message>
        <source>Table(XLSX)</source>
        <translation>Table(XLSX)</translation>
    </message>
    <message>
        <source>Table(CSV)</source>
        <translation>Table(CSV)</translation>
    </message>
    <message>
        <source>Table(XLS)</source>
        <translation>Table(XLS)</translation>
    </message>
    <message>
        <source>Chart(JPG)</source>
        <translation>Chart(JPG)</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
</context>
</TS>
