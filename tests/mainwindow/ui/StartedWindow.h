#pragma once

#include "main/ui/formData.h"
#include "records/RecordStore.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/MainControls.h"
#include "support/ui/ScriptedMessages.h"

#include <QMap>

namespace mera::test {

inline const QByteArray kUserFile = "Hart MI\r\nDunby\r\nSK123456\r\n";

// A main window started for the user Hart MI of Dunby on 5 March 2012. Boxes shown during the start are
// kept in startBoxes and answered with OK (and No to the offer to load an existing month file).
struct StartedWindow {
    enum Database { WithDatabase, NoDatabase };

    TestEnv env;
    ScriptedMessages boxes;
    QList<Message> startBoxes;
    formData w;
    MainControls ui{w};

    // otherFiles: more files of the data folder, by name, there before the start.
    explicit StartedWindow(Database database = WithDatabase, const QByteArray& marchFile = {},
                           const QMap<QString, QByteArray>& otherFiles = {})
    {
        if (database == WithDatabase)
            env.installShippedDb();
        env.makeDataPath();
        TestEnv::writeFile(env.dataPath() + QStringLiteral("/user.con"), kUserFile);
        for (auto file = otherFiles.cbegin(); file != otherFiles.cend(); ++file)
            TestEnv::writeFile(env.dataPath() + QLatin1Char('/') + file.key(), file.value());
        if (!marchFile.isEmpty())
            TestEnv::writeFile(march(), marchFile);
        if (database == NoDatabase)
            boxes.answer(Answer::Ok);
        if (!marchFile.isEmpty())
            boxes.answer(Answer::No);
        if (!w.Form_Load())
            qFatal("start-up failed");
        startBoxes = boxes.shown();
        boxes.clear();
    }

    QString march() const { return env.dataPath() + QStringLiteral("/Hart MI_March_2012.tsv"); }

    // A record put straight into the set, as if added and not yet saved.
    void addUnsaved(const QString& species)
    {
        w.Grid2().append({species, "Latin", "Site", "SK1234", "55", "Hart MI", "Hart MI", "05/03/2012", "1",
                          "Field record / observation", "0", "Not Recorded", "Not Recorded", "."},
                         false);
    }
};

} // namespace mera::test
