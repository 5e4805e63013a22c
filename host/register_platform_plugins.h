#pragma once

#include <QString>
#include <QStringList>

class PlatformPlugins;
class QMainWindow;

// Registers the 17 platform plugins in their fixed order. A plugin whose registration fails
// (no session bus, a name taken by a second instance) is logged and replaced by one that
// does nothing; start-up never stops for it.
void registerPlatformPlugins(PlatformPlugins& plugins, QMainWindow* window);

// The registration keys in order.
const QStringList& platformPluginKeys();
