/*
 * Declares the style object that Qt asks for application-wide look, sizes and hit tests, layered
 * over a base style. Qt enters through the public overrides: the polish overloads prepare widgets,
 * application and palette, the metric and rectangle functions serve layout and mouse handling, and
 * the draw functions paint. The private draw helpers split that painting by kind of control. State
 * that outlives one call sits behind a private pointer, since painting goes through const
 * functions.
 */
#pragma once

#include <QProxyStyle>

namespace Core {
namespace Internal {

class RoridarerEdadaPrivate;
class StyleAnimator;

// Registers the embedded images of the style and the about box once.
void ensureStyleResources();

// The application style: the base style draws everything except the panels
// (tool bars, status bar, menu bar and widgets marked "panelwidget") and menu
// items, which get the shell's dark panel look from the global theme.
class RoridarerEdada : public QProxyStyle
{
    Q_OBJECT

public:
    explicit RoridarerEdada(const QString &baseStyleName);
    // Takes the base style over.
    explicit RoridarerEdada(QStyle *baseStyle);
    ~RoridarerEdada() override;

    // Qt calls this for a widget before it is first shown, and again when the style is replaced at
    // run time. Whatever is set on the widget here has its counterpart in unpolish(), so that the
    // next style starts from an unchanged widget.
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    void polish(QApplication *app) override;
    void unpolish(QApplication *app) override;
    // Works on the caller's palette in place; Qt passes the application palette through here when
    // the style is installed.
    void polish(QPalette &palette) override;
    QPalette standardPalette() const override;

    // The option describes the state to paint and the widget is merely a hint: it defaults to
    // null, as Qt lets callers paint without one.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    // Has to agree with subControlRect() and with what drawComplexControl() paints, or a click
    // reaches a different part than the one under the mouse.
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     const QPoint &pos,
                                     const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;

    // Both pointers default to null, so a metric can be asked for with no option and no widget at
    // hand.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap standardPixmap, const QStyleOption *option,
                           const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode iconMode, const QPixmap &pixmap,
                                const QStyleOption *option) const override;

    // These helpers are static, so code outside the style can ask the same questions without
    // having a style instance.
    static bool isPanelWidget(const QWidget *widget);
    static bool isLightColored(const QWidget *widget);
    static bool isCustomStyleEnabled(const QWidget *widget);
    // The given palette is const and stays as it is; the panel colors come back in a new one.
    static QPalette makePanelPalette(const QPalette &palette, bool lightColored);
    // A panel combo box's text for the given width; with keepAsterisk a
    // trailing "*" survives eliding.
    static QString elidedComboText(const QString &text, const QFontMetrics &metrics, int width,
                                   bool keepAsterisk);

    // Marks options that are painted into transition images.
    enum { State_Animating = 0x00000040 };

    // The running transitions, open to inspection.
    StyleAnimator *animator() const;

private:
    static void paintButtonSeparator(QPainter *painter, const QRect &rect, bool reverse);
    // Const so that the const paint functions can call it.
    void startPanelButtonTransition(const QStyleOption *option, const QWidget *widget) const;
    void drawPanelButtonTool(const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const;
    void drawPanelPrimitive(PrimitiveElement element, const QStyleOption *option,
                            QPainter *painter, const QWidget *widget) const;
    void drawMenuBarItem(const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const;
    void drawComboBoxLabel(const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const;
    void drawToolBar(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawToolButton(const QStyleOptionComplex *option, QPainter *painter,
                        const QWidget *widget) const;
    void drawComboBox(const QStyleOptionComplex *option, QPainter *painter,
                      const QWidget *widget) const;

    // Constness of the style does not extend to the object behind this pointer, which lets const
    // paint code reach changeable state.
    RoridarerEdadaPrivate *d;

    Q_DISABLE_COPY(RoridarerEdada)
};

} // namespace Internal
} // namespace Core
