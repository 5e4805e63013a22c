#pragma once

#include "common/persistence/sql_statement.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rows copied out of a statement as raw values (text as UTF-8 bytes in one buffer), so that
// turning them into records can happen after the query, on several threads.
class CapturedRows {
    enum class Type : std::uint8_t { null, integer, real, bytes };
    struct Cell {
        Type type = Type::null;
        std::uint32_t length = 0;
        union {
            qint64 integer;
            double real;
            std::uint64_t offset;
        } value{0};
    };

public:
    explicit CapturedRows(int columns) : columns_(columns) {}

    void reserve(qsizetype rows, qsizetype bytesPerRow) {
        cells_.reserve(size_t(rows * columns_));
        bytes_.reserve(size_t(rows * bytesPerRow));
    }
    void append(const SqlStatement& st);
    qsizetype size() const { return columns_ == 0 ? 0 : qsizetype(cells_.size()) / columns_; }

    // The reading calls of SqlStatement, over one captured row.
    class Row {
    public:
        bool isNull(int c) const { return cell(c).type == Type::null; }
        qint64 integer(int c) const;
        double real(int c) const;
        QByteArrayView utf8(int c) const;
        QString text(int c) const;
        std::optional<qint64> optionalInteger(int c) const {
            return isNull(c) ? std::nullopt : std::optional(integer(c));
        }
        std::optional<double> optionalReal(int c) const {
            return isNull(c) ? std::nullopt : std::optional(real(c));
        }
        std::optional<QString> optionalText(int c) const {
            return isNull(c) ? std::nullopt : std::optional(text(c));
        }

    private:
        friend class CapturedRows;
        Row(const CapturedRows& rows, qsizetype index) : rows_(rows), index_(index) {}
        const Cell& cell(int c) const { return rows_.cells_[size_t(index_ * rows_.columns_ + c)]; }
        const CapturedRows& rows_;
        qsizetype index_;
    };
    Row row(qsizetype index) const { return Row(*this, index); }

private:
    int columns_;
    std::vector<Cell> cells_;
    std::string bytes_;
};
