#pragma once

#include "local_audio/manager/album_ids_of_artist_manager.h"
#include "local_audio/manager/find_album_name_manager.h"
#include "local_audio/manager/local_cover_manager.h"
#include "local_audio/view/round_covers.h"
#include "platform/state/watch.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class StateScope;

// What the cells of the library grids paint: album names, covers decoded at the size drawn and
// the album ids of artists. Nothing is asked for until a cell in sight paints it, so a grid of
// thousands of albums only queries and decodes what the user sees; what was seen stays while
// the grid lives (the managers keep the bytes 300 s after the last watch).
class LibraryCellSource : public QObject {
    Q_OBJECT
public:
    explicit LibraryCellSource(StateScope& scope, QObject* parent = nullptr);
    ~LibraryCellSource() override;

    // None while unknown.
    std::optional<QString> albumName(qint64 albumId);
    // None while loading, without a cover, after an error or while decoding. With a corner
    // radius (in pixels of the image), the worker also cuts the square out and rounds its
    // corners, so that the cell only copies the image.
    std::optional<QImage> cover(qint64 albumId, int pixelSide, int cornerRadius = 0);
    // None while unknown.
    std::optional<QList<qint64>> albumIdsOfArtist(const QString& artist);
    // The round picture of these albums (RoundCovers), `pixelSide` pixels square: the covers
    // of the first four albums not known to lack one, so that no more than four are read and
    // decoded. A worker decodes them (four at the size of the quarter each fills) and draws
    // the whole circle, so that the cell only copies it. None until it is drawn, and where no
    // album has a cover; while a changed cover is drawn again, the picture drawn before.
    // `asked` is told each album whose cover is asked for.
    std::optional<QImage> roundPicture(const QList<qint64>& albumIds, int pixelSide,
                                       qreal pixelRatio, const RoundCovers::Style& style,
                                       const std::function<void(qint64)>& asked = {});
    // Forgets everything (the ids shown changed).
    void clear();

Q_SIGNALS:
    // Something a cell paints became known.
    void changed();
    // The same, for the cell of one album: a grid repaints that cell alone.
    void albumChanged(qint64 albumId);
    // The same, for the album ids of one artist.
    void artistChanged(const QString& artist);

private:
    struct AlbumEntry;
    AlbumEntry& album(qint64 albumId);
    // The entry with its cover watched: its bytes are read and kept.
    AlbumEntry& albumWithCover(qint64 albumId);
    void decode(qint64 albumId, int pixelSide, int cornerRadius);
    void emitAlbumChanged(qint64 albumId);
    void onCoverBytes(qint64 albumId);
    bool lacksCover(qint64 albumId) const;
    struct Round;
    struct Drawn;
    // The bytes of the covers of a round picture, once all are known.
    std::optional<QList<QByteArray>> roundBytes(const QList<qint64>& albumIds) const;
    void drawRound(const QByteArray& key);

    StateScope& scope_;
    QHash<qint64, std::shared_ptr<AlbumEntry>> albums_;
    QHash<QString, std::shared_ptr<Watch<AlbumIDsOfArtistManager>>> artists_;
    // Round pictures asked for and not drawn yet, waiting for their covers or being drawn.
    QHash<QByteArray, std::shared_ptr<Round>> rounds_;
    // Those drawn, up to some 32 MiB, with the bytes they were drawn from.
    QCache<QByteArray, Drawn> drawn_{32 << 20};
};
