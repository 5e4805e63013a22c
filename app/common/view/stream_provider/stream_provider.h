#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

// The streaming services whose web search a title can be looked up on, in the order the
// row shows them.
enum class StreamProvider { youTubeMusic, spotify, appleMusic, amazonMusic, amazon };

// Every provider in row order.
const QList<StreamProvider>& streamProviders();
// The service's own name, e.g. "YouTube Music" (a brand, never translated).
QString streamProviderLabel(StreamProvider provider);
// Our own small drawing for the service, in one colour, drawn 2 above the bottom edge.
QPixmap streamProviderIcon(StreamProvider provider, const QColor& color, int size = 20,
                           qreal devicePixelRatio = 1.0);
