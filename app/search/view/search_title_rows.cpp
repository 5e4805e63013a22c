/*
 * Forwards the requested ids to the shared search sources.
 */
#include "search/view/search_title_rows.h"

#include "search/service/search_sources.h"

QCoro::Task<QList<std::optional<Audio>>> SearchTitleRows::titles(QList<qint64> ids) const {
    return sources_->findTitles(std::move(ids));
}
