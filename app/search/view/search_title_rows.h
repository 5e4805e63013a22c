#pragma once

#include "common/view/tiles/title_row_source.h"

#include <memory>

class SearchSources;

// The titles a library search found, read through the search's sources (a test's fake there
// answers them too).
class SearchTitleRows : public TitleRowSource {
public:
    SearchTitleRows(QList<qint64> ids, std::shared_ptr<SearchSources> sources)
        : TitleRowSource(std::move(ids)), sources_(std::move(sources)) {}

    QCoro::Task<QList<std::optional<Audio>>> titles(QList<qint64> ids) const override;

private:
    std::shared_ptr<SearchSources> sources_;
};
