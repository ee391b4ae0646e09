#pragma once

#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisSnapshot.h"
#include "core/Database.h"
#include "core/Portal.h"
#include "import/TeamPageImport.h"
#include "support/PortalSim.h"

#include <QString>

#include <memory>

// A data file with one registered team of the stand-in's fixture season, and runs of the analysis over it.
class AnalysisFixture
{
public:
    // Creates the data file in the current data folder (see TempDataHome) and registers "TSV Musterstadt".
    explicit AnalysisFixture(PortalSim::Portal portal);

    bool isOpen() const { return m_db != nullptr; }
    Database& db() { return *m_db; }
    qint64 teamId() const { return m_teamId; }
    PortalSim::Portal portal() const { return m_portal; }

    // The snapshot of a run against `sim` (online) or of an offline run (sim null).
    AnalysisSnapshot snapshot(const PortalSim* sim) const;

    // Registers the stand-in's demo team of `portal` in `db` as the team list does (its team page and table read
    // and stored) and gives the snapshot of its first, online run; the import's messages in `failure` when it did
    // not register (never empty then).
    static AnalysisSnapshot registerDemoTeam(Database& db, const PortalSim& sim, PortalSim::Portal portal,
                                             QString& failure);
    // The same for the team of `portal` at `address`, the club of a list that names it in a short form chosen by
    // `chooser` when given.
    static AnalysisSnapshot registerTeam(Database& db, Portal portal, const QString& address, QString& failure,
                                         TeamPageImport::ClubChooser chooser = {});

    // Opens the team stored as `id` in `db` as the team window does: its record as the file holds it, its headers
    // read (the team page and the table while its season goes on, the stored figures once it is over), and gives the
    // snapshot of the run that follows; the import's messages in `failure` when it did not open. `chooser`, when
    // given, answers the club chooser as the user would.
    static AnalysisSnapshot openStoredTeam(Database& db, qint64 id, QString& failure,
                                           TeamPageImport::ClubChooser chooser = {});

    // Starts a run and waits for its end; false when it did not end in time.
    static bool runToEnd(AnalysisRun& run, AnalysisSnapshot snapshot, int timeoutMs = 60000);

    qint64 count(const QString& table);

    // Stores the main positions of the fixture season's two players; "NULL" stores NULL.
    static void setPositions(Database& db, const QString& mueller, const QString& schaefer);

private:
    PortalSim::Portal m_portal;
    std::unique_ptr<Database> m_db;
    qint64 m_teamId = 0;
    QString m_address;
};
