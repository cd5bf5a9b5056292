// The item journal as the window sees it: opened at start, its problems told.

#include "app/widget.h"

#include "data/itemstore.h"
#include "data/storejournal.h"

#include <QMessageBox>

void Widget::openJournal(const QString &folder)
{
    delete m_journal;
    m_journal = new StoreJournal(m_store, this);
    connect(m_journal, &StoreJournal::problem, this, &Widget::showJournalProblem);
    m_journal->open(folder);
    restoreAlarmLog();
    startPublishing();
}

void Widget::showJournalProblem(StoreJournal::Problem problem, const QString &detail)
{
    switch (problem) {
    case StoreJournal::Problem::Locked:
        showJournalMessage(tr("The item journal in %1 is in use by another copy of the program. "
                              "The items of this run are not kept.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::Unavailable:
        showJournalMessage(tr("The item journal in %1 cannot be opened. The items of this run are not kept.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::MovedAside:
        showJournalMessage(tr("The item journal was damaged and has been moved to %1. A new journal has been started.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::WriteFailed:
        showJournalMessage(tr("The item journal cannot be written (%1). Recording goes on in memory; "
                              "the journal is written again as soon as the disk allows.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::DamagedReadings:
        showJournalMessage(tr("The item journal was damaged; the readings that could be read have been restored. "
                              "It has been moved to %1 and a new journal has been started.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::ReadOnly:
        showJournalMessage(tr("The item journal in %1 can only be read. Its items are shown; "
                              "new readings and changes are not kept.")
                               .arg(detail));
        break;
    case StoreJournal::Problem::DamagedKept:
        showJournalMessage(tr("The item journal is damaged; the readings that could be read have been restored. "
                              "It cannot be replaced, so new readings and changes are not kept."));
        break;
    case StoreJournal::Problem::LeftOut:
        showJournalMessage(tr("Some entries of the item journal cannot be readings or items (impossible times or "
                              "values, text in place of numbers, items without a name or of no known kind, readings "
                              "of no item) and have been left out: %1 readings, %2 items.")
                               .arg(m_journal->leftOutReadings())
                               .arg(m_journal->leftOutItems()));
        break;
    case StoreJournal::Problem::CutShort:
        showJournalMessage(tr("The program ended before the readings of these items were all kept in the item "
                              "journal (an import cut short). They have been removed; import their files again.\n%1")
                               .arg(detail));
        break;
    }
}

void Widget::showJournalMessage(const QString &text)
{
    // Not exec(): the window and the recording go on behind the box.
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
