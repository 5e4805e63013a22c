#pragma once

#include <QHash>
#include <QString>

// One-time notices of selected versions, by version; not translated.
const QHash<QString, QString>& specialNotes();
