#pragma once

#include "common/persistence/sql_connection.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <memory>

// The statements a database thread ran, in order: set observer() as the database's
// statementObserver. The observer shares the log, so a database that outlives the test's
// object (held by a job still running) still has somewhere to write.
class StatementLog {
public:
    SqlConnection::StatementObserver observer() {
        return [data = data_](const QString& sql) {
            QMutexLocker lock(&data->mutex);
            data->sql.append(sql);
        };
    }
    QStringList all() const {
        QMutexLocker lock(&data_->mutex);
        return data_->sql;
    }

private:
    struct Data {
        QMutex mutex;
        QStringList sql;
    };
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};
