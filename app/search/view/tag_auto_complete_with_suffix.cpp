/*
 * Connects the tag field to the search and to the radio's tag managers. searchParams builds the
 * base class's parameters, and the constructor then watches the search state for the field's
 * value. With a radio service it also watches the tag list and the favourites, and one shared
 * refresh hands both to the field. Choices and favourite toggles go back to the managers as
 * detached tasks.
 */
#include "search/view/tag_auto_complete_with_suffix.h"

#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_fav_tag_manager.h"
#include "radio/manager/radio_load_tags_manager.h"
#include "radio/service/radio_service.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
const QString kTagSuffixLogTag = u"TagAutoCompleteWithSuffix"_s;

// Both subscriptions sit in one object so that refresh can read both states, whichever of them
// changed.
struct TagPickerWatches {
    Watch<RadioLoadTagsManager> tags;
    Watch<RadioFavTagManager> favourites;
};

bool tagPickerHasRadio(StateScope& scope) {
    return scope.services().isRegistered<RadioService>();
}
}  // namespace

// Static because it runs before the base class is constructed. The callbacks keep the scope's
// address, so the scope must outlive the field.
TagAutoComplete::Params TagAutoCompleteWithSuffix::searchParams(StateScope& scope) {
    Params params;
    params.onSelected = [scope = &scope](const RadioTagRecord& tag) { choose(*scope, tag); };
    params.addFavorite = [scope = &scope](const RadioTagRecord& tag) {
        if (!tagPickerHasRadio(*scope)) return;
        detachLogged(scope->read(radioFavTagManagerProvider).toggleFavRadioTag(tag.name),
                     kTagSuffixLogTag);
    };
    params.value = scope.read(searchManagerProvider).state().tag;
    params.suffix = AudioTypeFilterButton::create(scope, OverlayMode::popup);
    return params;
}

TagAutoCompleteWithSuffix::TagAutoCompleteWithSuffix(StateScope& scope, QWidget* parent)
    : TagAutoComplete(searchParams(scope), parent) {
    setObjectName(u"tagAutoCompleteWithSuffix"_s);
    // A tag set elsewhere (a tapped station tag) shows in the field at once.
    scope.watch(searchManagerProvider, this, [this](const SearchState& s) { setValue(s.tag); });
    // The lists come from the radio directory and the radio library; without a radio
    // service the field offers nothing.
    if (!tagPickerHasRadio(scope)) return;
    auto watches = std::make_shared<TagPickerWatches>();
    QPointer<TagAutoCompleteWithSuffix> self(this);
    // The callback is given to the very watches it reads, so it holds them weakly; a strong
    // reference could keep them alive through their own subscription.
    auto refresh = [self, weak = std::weak_ptr<TagPickerWatches>(watches)] {
        auto w = weak.lock();
        // Also stops a call that comes while only the first watch is in place.
        if (!self || !w || !w->tags.isActive() || !w->favourites.isActive()) return;
        const QList<RadioTagRecord>* tags = w->tags.state().valueOrNull();
        const QStringList* favs = w->favourites.state().valueOrNull();
        const QSet<QString> favourites =
            favs ? QSet<QString>(favs->begin(), favs->end()) : QSet<QString>{};
        self->setFavoriteTags(favourites);
        self->setTags(ordered(tags ? *tags : QList<RadioTagRecord>{}, favourites));
    };
    watches->tags = scope.watch(radioLoadTagsManagerProvider, refresh);
    watches->favourites = scope.watch(radioFavTagManagerProvider, refresh);
    // This member is the lasting owner: when the field goes, the watches go with it and refresh
    // can no longer lock them.
    watches_ = watches;
    refresh();
}

// Tags jazz, rock, pop with the favourite pop give pop, jazz, rock. A favourite missing from
// `tags` is not added.
QList<RadioTagRecord> TagAutoCompleteWithSuffix::ordered(const QList<RadioTagRecord>& tags,
                                                         const QSet<QString>& favourites) {
    QList<RadioTagRecord> first, rest;
    for (const RadioTagRecord& tag : tags) (favourites.contains(tag.name) ? first : rest) << tag;
    return first + rest;
}

void TagAutoCompleteWithSuffix::choose(StateScope& scope, const RadioTagRecord& tag) {
    detachLogged(scope.read(searchManagerProvider).chooseTag(tag), kTagSuffixLogTag);
}
