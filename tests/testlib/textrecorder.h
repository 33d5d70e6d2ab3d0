/*
 * Stands in as the target of a QPainter and keeps a list of text items instead of pixels. The
 * painter takes its engine from paintEngine(), reports pen changes through updateState(), then
 * hands over each text item, which is stored with the pen colour last reported. The list grows in
 * drawing order and is not cleared between paints, so a fresh recorder is needed to look at one
 * paint alone.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <QStringList>
#include <QTextItem>

#include <climits>

namespace TestLib {

// Records the texts a paint draws, with their font style and pen colour,
// where pixels could not tell them apart. Render a widget onto it.
class TextRecorder : public QPaintDevice
{
public:
    struct DrawnText
    {
        QString text;
        bool italic = false;
        QColor color;
    };

    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

    QList<DrawnText> drawn() const { return m_engine.drawn; }
    QStringList texts() const
    {
        QStringList result;
        for (const DrawnText &item : m_engine.drawn)
            result << item.text;
        return result;
    }
    // The first drawn text equal to text; an empty record when there is none.
    DrawnText find(const QString &text) const
    {
        // Compares whole items: a string the painter splits into several items matches none of
        // them. A missing text shows by its empty text and invalid colour.
        for (const DrawnText &item : m_engine.drawn) {
            if (item.text == text)
                return item;
        }
        return DrawnText();
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // 25.4 mm per inch at the 96 dpi reported below, in integers: 960 pixels give 254 mm.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            // Other state changes leave the pen untouched, so its colour carries over to later
            // items.
            if (state.state() & DirtyPen)
                pen = state.pen().color();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            drawn.append({item.text(), item.font().italic(), pen});
        }
        Type type() const override { return User; }

        QList<DrawnText> drawn;
        QColor pen;
    };

    QSize m_size;
    // Mutable because the const paintEngine() must return a pointer through which painting changes
    // the engine.
    mutable Engine m_engine;
};

} // namespace TestLib
