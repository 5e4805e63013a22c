/*
 * Copies statement rows into one flat array of cells, with text and blob bytes gathered in a
 * shared buffer, and converts a cell only when a row reads it. Rows lie one after another, so each
 * append must add exactly columns_ cells for the index arithmetic to hold. Byte cells keep an
 * offset and a length instead of a pointer, because the buffer may move as it grows.
 */
#include "common/persistence/captured_rows.h"

void CapturedRows::append(const SqlStatement& st) {
    for (int c = 0; c < columns_; ++c) {
        Cell cell;
        switch (st.type(c)) {
            case SqlStatement::Type::null:
                // The cell is null by default and is still pushed below; skipping it would shift
                // the later columns.
                break;
            case SqlStatement::Type::integer:
                cell.type = Type::integer;
                cell.value.integer = st.integer(c);
                break;
            case SqlStatement::Type::real:
                cell.type = Type::real;
                cell.value.real = st.real(c);
                break;
            case SqlStatement::Type::text:
            case SqlStatement::Type::blob: {
                const QByteArrayView bytes = st.utf8(c);
                cell.type = Type::bytes;
                // Taken before the bytes are appended: after a first value of 5 bytes, the next
                // one starts at offset 5.
                cell.value.offset = bytes_.size();
                cell.length = std::uint32_t(bytes.size());
                bytes_.append(bytes.data(), size_t(bytes.size()));
                break;
            }
        }
        cells_.push_back(cell);
    }
}

// The conversions SQLite itself makes between integer and real columns.
qint64 CapturedRows::Row::integer(int c) const {
    const Cell& v = cell(c);
    switch (v.type) {
        case Type::integer:
            return v.value.integer;
        case Type::real:
            // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
            return qint64(v.value.real);
        case Type::bytes:
            return utf8(c).toByteArray().toLongLong();
        case Type::null:
            break;
    }
    return 0;
}

double CapturedRows::Row::real(int c) const {
    const Cell& v = cell(c);
    switch (v.type) {
        case Type::integer:
            return double(v.value.integer);
        case Type::real:
            return v.value.real;
        case Type::bytes:
            return utf8(c).toByteArray().toDouble();
        case Type::null:
            break;
    }
    return 0.0;
}

QString CapturedRows::Row::text(int c) const {
    const Cell& v = cell(c);
    switch (v.type) {
        case Type::integer:
            return QString::number(v.value.integer);
        case Type::real:
            // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 reads as
            // "0.3".
            return QString::number(v.value.real, 'g', 15);
        case Type::bytes:
            return QString::fromUtf8(utf8(c));
        case Type::null:
            break;
    }
    return {};
}

QByteArrayView CapturedRows::Row::utf8(int c) const {
    const Cell& v = cell(c);
    if (v.type != Type::bytes) return {};
    // The view points into the shared buffer without copying, so it must not outlive the rows or a
    // later append.
    return QByteArrayView(rows_.bytes_.data() + v.value.offset, qsizetype(v.length));
}
