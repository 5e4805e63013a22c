#pragma once

#include "common/data/audio.h"
#include "common/view/auto_complete/auto_complete_option.h"

#include <QList>
#include <QString>

#include <memory>

// What the add-titles field of a playlist page offers: the library's titles the playlist does
// not hold yet, in library order, filtered by the typed text. The library's lower-case keys
// and rows are prepared once per change of the library; a change of the playlist only picks
// the titles it lacks, and a keystroke only scans the keys, so a library of 50,000 titles
// filters within a frame.
class PlaylistAddAudioOptions {
public:
    struct Library {
        QList<Audio> audios;
        QList<QString> keys;
        QList<AutoCompleteOption> rows;
    };
    static std::shared_ptr<const Library> prepare(const QList<Audio>& library);

    PlaylistAddAudioOptions() = default;
    PlaylistAddAudioOptions(std::shared_ptr<const Library> library, const QList<Audio>& playlist);
    PlaylistAddAudioOptions(const QList<Audio>& library, const QList<Audio>& playlist)
        : PlaylistAddAudioOptions(prepare(library), playlist) {}

    // Indices of candidates: all of them for an empty text, else those whose artist, a blank
    // and title, in lower case, contain the text in lower case.
    QList<int> filter(const QString& text) const;
    // The pop-up rows for the text, with the indices they show. The rows of an empty text
    // (every candidate, as after each chosen title) are prepared once and shared.
    QList<AutoCompleteOption> rows(const QString& text, QList<int>* shown) const;

    int size() const { return int(offered_.size()); }
    const Audio& candidate(int index) const { return library_->audios.at(offered_.at(index)); }
    // The option's text: artist, " - " and title.
    const QString& label(int index) const { return library_->rows.at(offered_.at(index)).title; }

private:
    std::shared_ptr<const Library> library_;
    // The library's indices of the titles the playlist lacks.
    QList<int> offered_;
    QList<AutoCompleteOption> offeredRows_;
};
