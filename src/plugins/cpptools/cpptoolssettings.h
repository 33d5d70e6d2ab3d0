#pragma once

#include <QObject>

namespace CppTools {

// The one C++ tools settings object; code styles, tab preferences and the
// comment settings come with their own issue.
class CppToolsSettings : public QObject
{
    Q_OBJECT

public:
    explicit CppToolsSettings(QObject *parent = nullptr);
    ~CppToolsSettings() override;

    static CppToolsSettings *instance();
};

} // namespace CppTools
