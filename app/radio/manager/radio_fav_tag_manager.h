#pragma once

#include "platform/state/state_scope.h"

#include <QString>
#include <QStringList>

// The favourite tags, in the order they were added (the radio page's tag grid, the search
// page's tag field). Lives as long as the scope.
class RadioFavTagManager : public AsyncManager<QStringList> {
public:
    // Adds the tag, exactly as written, or removes it; then reads the set again. A failure
    // leaves the state as it was and reaches the caller.
    QCoro::Task<void> toggleFavRadioTag(QString name);

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;
};

inline const Provider<RadioFavTagManager> radioFavTagManagerProvider{"radioFavTagManagerProvider"};
