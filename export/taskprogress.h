#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The cancellable progress of a long export or import. Below `threshold`
// units of work nothing is shown and advancing costs nothing, so small
// exports look as they always did.
class TaskProgress
{
public:
    // About this many rows make a frozen window noticeable.
    static constexpr int rowThreshold = 50000;

    TaskProgress(QWidget *parent, const QString &label, qint64 total, qint64 threshold);
    ~TaskProgress();
    TaskProgress(const TaskProgress &) = delete;
    TaskProgress &operator=(const TaskProgress &) = delete;

    bool shown() const { return dialog != nullptr; }
    // A task of several stages (an import reads its file, then builds its
    // readings): from here on advance() counts `total` units that fill the
    // bar from where the last stage ended up to `end`, a share of the whole
    // bar (0 to 1).
    void beginStage(qint64 total, double end);
    // Shows `done` out of the stage's total and lets events run; false once
    // the user has cancelled.
    bool advance(qint64 done);

private:
    std::unique_ptr<QProgressDialog> dialog;
    qint64 total;
    // The part of the bar that the current stage fills, in steps.
    int stageStart = 0;
    int stageEnd;
    int nextStageStart = 0;
};
