#include "taskprogress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {
constexpr int steps = 1000;
}

TaskProgress::TaskProgress(QWidget *parent, const QString &label, qint64 total, qint64 threshold)
    : total(qMax<qint64>(total, 1))
    , stageEnd(steps)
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

void TaskProgress::beginStage(qint64 stageTotal, double end)
{
    stageStart = nextStageStart;
    stageEnd = qMax(stageStart, int(qBound(0.0, end, 1.0) * steps));
    nextStageStart = stageEnd;
    total = qMax<qint64>(stageTotal, 1);
}

bool TaskProgress::advance(qint64 done)
{
    if (!dialog)
        return true;
    const qint64 span = stageEnd - stageStart;
    dialog->setValue(stageStart + int(qBound<qint64>(0, done * span / total, span)));
    QCoreApplication::processEvents();
    return !dialog->wasCanceled();
}
