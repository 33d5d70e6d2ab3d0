#pragma once

#include <utils/macroexpander.h>

#include <QWidget>

namespace Core {

namespace Internal { class VariableChooserPrivate; }

// A tool window listing the variables of macro expanders; inserts a
// "%{Name}" reference into the marked edit that had the focus last.
class VariableChooser : public QWidget
{
    Q_OBJECT

public:
    explicit VariableChooser(QWidget *parent = nullptr);
    ~VariableChooser() override;

    // Groups added later stand above the earlier ones; the global one stays last.
    void addMacroExpanderProvider(const Utils::MacroExpander::MacroExpanderProvider &provider);
    // The own variable name is shown disabled, so a value cannot refer to itself.
    void addSupportedWidget(QWidget *textcontrol, const QByteArray &ownName = QByteArray());

    static void addSupportForChildWidgets(QWidget *parent, Utils::MacroExpander *expander);

protected:
    bool event(QEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    Q_DISABLE_COPY(VariableChooser)

    Internal::VariableChooserPrivate *d;
};

} // namespace Core
