#pragma once

#include <QDir>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;
class Widget;

// Walks the main window through a first session with the logger (start,
// options, connect, record, charts, new item, settings, download, export)
// and saves a picture at each stop. It only uses what a user reaches: the
// window's actions and widgets found by object name, and the virtual
// logger's control surface in place of the person at the instrument.
class ScreenshotSession : public QObject
{
    Q_OBJECT

public:
    ScreenshotSession(Widget *window, QObject *logger, const QDir &outputDir);

    void run();
    // Pictures that could not be taken, with the reason.
    QStringList problems() const { return m_problems; }

private:
    void showStart();
    void setOptions();
    void connectLogger();
    void setAlarmLimits();
    void record();
    void showLimits();
    void showChartIndicator();
    void createItem();
    void showSettings();
    void download();
    void showSummary();
    void showExportChooser();

    // Runs a modal dialog through its action; `handle` gets the dialog once
    // it is up and must close it.
    bool runModal(const char *actionName, const std::function<void(QWidget *)> &handle);
    void dismissMessageBoxes();
    QAction *action(const char *name);
    void moveMouse(QWidget *widget, const QPoint &position, Qt::MouseButtons held);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);
    void save(QWidget *widget, const QString &name);
    void problem(const QString &text);
    int tableRows() const;
    void inject(double temperature, double humidity);

    Widget *m_window;
    QPointer<QObject> m_logger;
    QDir m_outputDir;
    QStringList m_problems;
    std::function<void(QWidget *)> m_modalHandler;
    bool m_inHandler = false;
    QStringList m_messages;
};
