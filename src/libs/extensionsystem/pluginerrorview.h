#pragma once

#include "extensionsystem_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QTextEdit;
QT_END_NAMESPACE

namespace ExtensionSystem {

class PluginSpec;

// The life-cycle state and the error text of one plugin.
class EXTENSIONSYSTEM_EXPORT PluginErrorView : public QWidget
{
    Q_OBJECT

public:
    explicit PluginErrorView(QWidget *parent = nullptr);
    ~PluginErrorView() override;

    void update(PluginSpec *spec);

private:
    QLabel *m_state;
    QTextEdit *m_errorString;
};

} // namespace ExtensionSystem
