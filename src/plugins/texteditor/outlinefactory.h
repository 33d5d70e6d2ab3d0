#pragma once

#include <core/inavigationwidgetfactory.h>

#include <QList>

namespace TextEditor {

class IOutlineWidgetFactory;

namespace Internal {

// The side bar's "Outline" view; every pane it makes asks the language
// factories handed over here for the current editor's outline.
class OutlineFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    OutlineFactory();

    QList<IOutlineWidgetFactory *> widgetFactories() const;
    void setWidgetFactories(const QList<IOutlineWidgetFactory *> &factories);

    Core::NavigationView createWidget() override;
    void saveSettings(int position, QWidget *widget) override;
    void restoreSettings(int position, QWidget *widget) override;

private:
    QList<IOutlineWidgetFactory *> m_widgetFactories;
};

} // namespace Internal
} // namespace TextEditor
