#pragma once

#include "utils_global.h"

#include <QCompleter>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Utils {

namespace Internal { class HistoryCompleterPrivate; }

// Remembers the lines entered in a field under a settings key, newest first,
// so that all fields with the same key share one list across restarts.
class ORBELIN_UTILS_EXPORT HistoryCompleter : public QCompleter
{
    Q_OBJECT

public:
    // Must be called before any completer is created.
    static void setSettings(QSettings *settings);

    HistoryCompleter(const QString &historyKey, QObject *parent = nullptr);
    ~HistoryCompleter() override;

    // Empty when the last line entered was empty, so a restored field stays empty.
    QString lastItem() const;

public slots:
    void clearHistory();
    void addEntry(const QString &str);

private:
    Internal::HistoryCompleterPrivate *d;
};

} // namespace Utils
