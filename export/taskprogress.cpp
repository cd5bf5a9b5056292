#include "taskprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {
constexpr int steps = 1000;
}

TaskProgress::TaskProgress(QWidget *parent, const QString &label, qint64 total, qint64 threshold)
    : total(qMax<qint64>(total, 1))
{
    if (total <= threshold)
        return;
    dialog = std::make_unique<QProgressDialog>(parent);
    dialog->setLabelText(label);
    dialog->setRange(0, steps);
    dialog->setWindowTitle(QString());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    // A wait cursor set around the task would hide that Cancel can be pressed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog->show();
    QCoreApplication::processEvents();
}

TaskProgress::~TaskProgress()
{
    if (dialog)
        QApplication::restoreOverrideCursor();
}

bool TaskProgress::advance(qint64 done)
{
    if (!dialog)
        return true;
    dialog->setValue(int(qBound<qint64>(0, done * steps / total, steps)));
    QCoreApplication::processEvents();
    return !dialog->wasCanceled();
}
