/*
 * Feeds title rows from the database: the base class receives the ids, titles() queries.
 */
#pragma once

#include "common/view/tiles/title_row_source.h"

#include <memory>

class LibraryQueryDao;

// Library titles by id, read from the database.
class LibraryTitleRows : public TitleRowSource {
public:
    LibraryTitleRows(QList<qint64> ids, std::shared_ptr<LibraryQueryDao> queries)
        : TitleRowSource(std::move(ids)), queries_(std::move(queries)) {}

    QCoro::Task<QList<std::optional<Audio>>> titles(QList<qint64> ids) const override;

private:
    // Shared ownership keeps the query object alive as long as this source.
    std::shared_ptr<LibraryQueryDao> queries_;
};
