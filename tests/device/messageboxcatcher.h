#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Accepts the first message box that becomes the active modal widget while it
// lives, and keeps its text; works inside the nested loop of any dialog.
class MessageBoxCatcher
{
public:
    MessageBoxCatcher()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (m_seen)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_seen = true;
                m_text = box->text();
                box->accept();
            }
        });
        m_poll.start();
    }

    bool seen() const { return m_seen; }
    QString text() const { return m_text; }

private:
    QTimer m_poll;
    bool m_seen = false;
    QString m_text;
};
