/*
 * Parses text into an ordered list of port ranges, hands the ports out one by one from the front
 * and writes what is left back as text. parsePortList fills a list from a short-lived
 * PortsSpecParser; takeNextPort then uses the ranges up, so a later toText shows just the
 * remaining ports. Each PortList owns its own data, and taking ports from a copy leaves the
 * original as it was.
 */
#include "portlist.h"

#include <QPair>
#include <QStringList>
#include <QVector>

namespace Utils {
namespace Internal {

using Range = QPair<int, int>;

class PortListPrivate
{
public:
    // Both ends belong to the range, and first is never above second.
    QVector<Range> ranges;
};

// Reads a port list text from left to right, adding each element's
// range as soon as it is complete so that a fault keeps what came before.
class PortsSpecParser
{
public:
    explicit PortsSpecParser(const QString &spec) : m_spec(spec) {}

    QVector<Range> parse()
    {
        // Empty text is a valid empty list; parsing it would log a warning.
        if (m_spec.isEmpty())
            return {};
        QString error;
        if (!parseElementList(&error))
            qWarning("Malformed port list: %s", qPrintable(error));
        return m_ranges;
    }

private:
    static constexpr int maxPort = 131071;

    bool atEnd() const { return m_pos == m_spec.size(); }
    // Must not be called at the end of the text; callers test atEnd() first.
    QChar next() const { return m_spec.at(m_pos); }
    bool nextIsDigit() const { return !atEnd() && next() >= '0' && next() <= '9'; }

    // elementList: element (',' element)*
    bool parseElementList(QString *error)
    {
        while (true) {
            if (!parseElement(error))
                return false;
            if (atEnd())
                return true;
            if (next() != ',') {
                *error = QLatin1String("Element followed by something else than a comma.");
                return false;
            }
            ++m_pos;
            // A trailing comma is a fault: "10," logs a warning but still gives port 10.
            if (atEnd()) {
                *error = QLatin1String("Element list empty.");
                return false;
            }
        }
    }

    // element: port | port '-' port
    bool parseElement(QString *error)
    {
        int first = 0;
        if (!parsePort(&first, error))
            return false;
        int last = first;
        if (!atEnd() && next() == '-') {
            ++m_pos;
            if (!parsePort(&last, error))
                return false;
            if (last < first) {
                *error = QLatin1String("Invalid range (end < start).");
                return false;
            }
        }
        // Reached once both ends are valid, so "10-x" adds nothing, not even port 10. A single
        // port is a range with equal ends.
        m_ranges.append(Range(first, last));
        return true;
    }

    // port: [0-9]+ with a value from 1 to maxPort
    bool parsePort(int *port, QString *error)
    {
        if (atEnd()) {
            *error = QLatin1String("Empty port string.");
            return false;
        }
        int value = 0;
        while (nextIsDigit()) {
            value = 10 * value + (next().unicode() - '0');
            ++m_pos;
            // Stopping at the first value above maxPort keeps a long run of digits from
            // overflowing the int.
            if (value > maxPort)
                break;
        }
        // Zero stands for a typed 0 as well as for no digit at all, as at the blank in "10, 12".
        if (value == 0 || value > maxPort) {
            *error = QLatin1String("Invalid port value.");
            return false;
        }
        *port = value;
        return true;
    }

    const QString m_spec;
    int m_pos = 0;
    QVector<Range> m_ranges;
};

} // namespace Internal

PortList::PortList() : d(new Internal::PortListPrivate)
{
}

PortList::PortList(const PortList &other) : d(new Internal::PortListPrivate(*other.d))
{
}

PortList &PortList::operator=(const PortList &other)
{
    // The pointer itself is const, so the contents are copied; assigning a list to itself changes
    // nothing.
    if (d != other.d)
        *d = *other.d;
    return *this;
}

PortList::~PortList()
{
    delete d;
}

PortList PortList::parsePortList(const QString &portsSpec)
{
    PortList list;
    list.d->ranges = Internal::PortsSpecParser(portsSpec).parse();
    return list;
}

bool PortList::hasMorePorts() const
{
    return !d->ranges.isEmpty();
}

int PortList::takeNextPort()
{
    if (d->ranges.isEmpty())
        return 0;
    Internal::Range &range = d->ranges.first();
    // Copied before the range changes, since removeFirst() leaves the reference dangling. From
    // "5-6" the first call returns 5 and leaves 6-6; the second returns 6 and removes the range.
    const int port = range.first;
    if (range.first == range.second)
        d->ranges.removeFirst();
    else
        ++range.first;
    return port;
}

QString PortList::toText() const
{
    QStringList elements;
    for (const Internal::Range &range : qAsConst(d->ranges)) {
        QString element = QString::number(range.first);
        if (range.second != range.first)
            element += QLatin1Char('-') + QString::number(range.second);
        elements.append(element);
    }
    return elements.join(QLatin1Char(','));
}

} // namespace Utils
