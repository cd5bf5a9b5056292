#include "app/clijournalproblem.h"

#include <QDir>

CliJournalProblem CliJournalProblem::of(StoreJournal::Problem problem, const QString &detail,
                                        const StoreJournal &journal)
{
    const QString where = QDir::toNativeSeparators(detail);
    switch (problem) {
    case StoreJournal::Problem::Locked:
        return {Cli::tr("The item journal in %1 is in use by another copy of the program (a window or a recorder).")
                    .arg(where),
                Cli::Error, true};
    case StoreJournal::Problem::Unavailable:
        return {Cli::tr("The item journal in %1 cannot be opened.").arg(where), Cli::Error, true};
    case StoreJournal::Problem::ReadOnly:
        return {Cli::tr("The item journal in %1 can only be read; nothing could be kept in it.").arg(where),
                Cli::Error, true};
    case StoreJournal::Problem::DamagedKept:
        return {Cli::tr("The item journal is damaged and cannot be replaced; nothing could be kept in it."),
                Cli::Error, true};
    case StoreJournal::Problem::MovedAside:
        return {Cli::tr("The item journal was damaged and has been moved to %1. A new journal has been started.")
                    .arg(where),
                Cli::Warning, false};
    case StoreJournal::Problem::DamagedReadings:
        return {Cli::tr("The item journal was damaged; the readings that could be read have been restored. "
                        "It has been moved to %1 and a new journal has been started.")
                    .arg(where),
                Cli::Warning, false};
    case StoreJournal::Problem::WriteFailed:
        return {Cli::tr("The item journal cannot be written (%1). The readings wait in memory and are written as "
                        "soon as the disk allows.")
                    .arg(detail),
                Cli::Error, false};
    case StoreJournal::Problem::LeftOut:
        return {Cli::tr("Entries of the item journal that cannot be readings or items have been left out: "
                        "%1 readings, %2 items.")
                    .arg(journal.leftOutReadings())
                    .arg(journal.leftOutItems()),
                Cli::Warning, false};
    case StoreJournal::Problem::CutShort:
        return {Cli::tr("Items whose readings were not all kept in the item journal (an import cut short) have been "
                        "removed: %1.")
                    .arg(QString(detail).replace(QLatin1Char('\n'), QStringLiteral(", "))),
                Cli::Warning, false};
    }
    return {};
}
