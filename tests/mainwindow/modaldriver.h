#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal dialogs that the code under test opens, one step per
// dialog in the order they appear. A dialog that comes when no step is left
// is rejected and counted, so an unexpected question fails the test instead
// of hanging it.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalDriver(QList<Step> steps = {})
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(5);
    }

    // Modals for which `pass` is true are left alone, neither answered nor
    // counted: a progress dialog of work the test lets run to its end.
    void letRun(std::function<bool(QWidget *)> pass) { m_pass = std::move(pass); }

    int remaining() const { return m_steps.size(); }
    int unexpected() const { return m_unexpected; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last || (m_pass && m_pass(modal)))
            return;
        m_last = modal;
        if (m_steps.isEmpty()) {
            ++m_unexpected;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        m_steps.takeFirst()(modal);
    }

    QList<Step> m_steps;
    std::function<bool(QWidget *)> m_pass;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_unexpected = 0;
};
