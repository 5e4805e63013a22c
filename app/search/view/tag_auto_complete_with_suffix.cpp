#include "search/view/tag_auto_complete_with_suffix.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_fav_tag_manager.h"
#include "radio/manager/radio_load_tags_manager.h"
#include "radio/service/radio_service.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"

#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
PickerFieldParams tagSuffixParams() {
    PickerFieldParams p;
    p.filled = true;
    p.suffix = AudioTypeFilterButton::create(OverlayMode::popup);
    return p;
}

struct TagPickerWatches {
    Watch<RadioLoadTagsManager> tags;
    Watch<RadioFavTagManager> favourites;
};
}  // namespace

TagAutoCompleteWithSuffix::TagAutoCompleteWithSuffix(QWidget* parent)
    : AutoCompletePicker(tagSuffixParams(), [] {
          const auto& l10n = AppLocalizations::of();
          return l10n.search() + u": "_s + l10n.tag();
      }, parent) {
    setObjectName(u"tagAutoCompleteWithSuffix"_s);
    field_->setOptionsBuilder([this](const QString& typed) {
        shown_ = options(typed, tags_, favourites_);
        QList<AutoCompleteOption> rows;
        for (const RadioTagRecord& tag : shown_)
            rows << AutoCompleteOption{tag.name, QString::number(tag.stationCount), favourites_.contains(tag.name)};
        return rows;
    });
    const auto current = StateScope::root().read(searchManagerProvider).state().tag;
    field_->setText(current ? current->name : QString());
    connect(field_, &AutoCompleteField::optionChosen, this, [this](int row) {
        if (row < 0 || row >= shown_.size()) return;
        const RadioTagRecord chosen = shown_.at(row);
        field_->setText(chosen.name);
        choose(chosen);
    });
    connect(field_, &AutoCompleteField::starPressed, this, [this](int row) {
        if (row < 0 || row >= shown_.size() || !ServiceRegistry::instance().isRegistered<RadioService>()) return;
        detachLogged(StateScope::root().read(radioFavTagManagerProvider).toggleFavRadioTag(shown_.at(row).name),
                     u"TagAutoCompleteWithSuffix"_s);
    });
    // The lists come from the radio directory and the radio library; without a radio
    // service the picker stays empty.
    if (ServiceRegistry::instance().isRegistered<RadioService>()) {
        auto watches = std::make_shared<TagPickerWatches>();
        QPointer<TagAutoCompleteWithSuffix> self(this);
        auto refresh = [self, weak = std::weak_ptr<TagPickerWatches>(watches)] {
            auto w = weak.lock();
            if (!self || !w || !w->tags.isActive() || !w->favourites.isActive()) return;
            const QList<RadioTagRecord>* tags = w->tags.state().valueOrNull();
            const QStringList* favs = w->favourites.state().valueOrNull();
            self->setTags(tags ? *tags : QList<RadioTagRecord>{},
                          favs ? QSet<QString>(favs->begin(), favs->end()) : QSet<QString>{});
        };
        watches->tags = StateScope::root().watch(radioLoadTagsManagerProvider, refresh);
        watches->favourites = StateScope::root().watch(radioFavTagManagerProvider, refresh);
        watches_ = watches;
        refresh();
    }
}

QList<RadioTagRecord> TagAutoCompleteWithSuffix::options(const QString& typed, const QList<RadioTagRecord>& tags,
                                                         const QSet<QString>& favourites) {
    QList<RadioTagRecord> first, rest;
    const QString needle = typed.toLower();
    for (const RadioTagRecord& tag : tags) {
        if (!needle.isEmpty() && !tag.name.toLower().contains(needle)) continue;
        (favourites.contains(tag.name) ? first : rest) << tag;
    }
    return first + rest;
}

void TagAutoCompleteWithSuffix::setTags(const QList<RadioTagRecord>& tags, const QSet<QString>& favourites) {
    tags_ = tags;
    favourites_ = favourites;
    field_->refresh();
}

void TagAutoCompleteWithSuffix::choose(const RadioTagRecord& tag) {
    auto& manager = StateScope::root().read(searchManagerProvider);
    manager.setTag(tag);
    detachLogged(manager.search(false, false), u"TagAutoCompleteWithSuffix"_s);
}
