#pragma once

#include <QObject>
#include <QtPlugin>

extern const QStaticPlugin qt_static_plugin_RegistryProbe();

namespace TestLib {

// A static plugin that nobody asks for. Qt converts the metadata of every
// static plugin each time it looks up a plugin of any kind (image formats,
// icon engines, styles, ...), so the calls of this one's metadata function
// count the walks through the registry. A test lists this header among its
// sources, so that it gets its meta-object code.
class RegistryProbe : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Vortane.Test.RegistryProbe")

public:
    // Registers the probe with Qt; once per process.
    static void install()
    {
        const QStaticPlugin probe = qt_static_plugin_RegistryProbe();
        metaData() = probe.rawMetaData;
        qRegisterStaticPluginFunction(QStaticPlugin{probe.instance, &countedMetaData});
    }

    static int &walks()
    {
        static int count = 0;
        return count;
    }

private:
    static QtPluginMetaDataFunction &metaData()
    {
        static QtPluginMetaDataFunction function = nullptr;
        return function;
    }

    static const char *countedMetaData()
    {
        ++walks();
        return metaData()();
    }
};

} // namespace TestLib
