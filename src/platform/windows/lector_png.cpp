// A static plugin of the program: compiled on its own with QT_STATICPLUGIN (src/CMakeLists.txt).
#include "platform/windows/lector_png.h"

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QtPlugin>

namespace {

const QByteArray kFirmaPng("\x89PNG\r\n\x1a\n", 8);

// Inside a read of ours: the plugin steps aside so that Qt's own PNG reader takes the picture.
thread_local bool t_leyendo = false;

class LectorPng : public QImageIOHandler {
public:
    bool canRead() const override
    {
        if (!device() || device()->peek(kFirmaPng.size()) != kFirmaPng)
            return false;
        setFormat("png");
        return true;
    }
    bool read(QImage* image) override
    {
        if (!canRead())
            return false;
        t_leyendo = true;
        QImageReader lector(device(), "png");
        lector.setAutoDetectImageFormat(false);
        const bool leida = lector.read(image);
        t_leyendo = false;
        return leida;
    }
};

class PluginLectorPng : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "lector_png.json")

public:
    // Only what starts as a PNG: a picture of another kind under a .png name is left to Qt, which
    // finds its kind by its contents.
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (t_leyendo || (format != "png" && !format.isEmpty()))
            return {};
        if (!device || !device->isOpen())
            return format == "png" ? Capabilities(CanRead) : Capabilities();
        return device->peek(kFirmaPng.size()) == kFirmaPng ? Capabilities(CanRead) : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* lector = new LectorPng;
        lector->setDevice(device);
        lector->setFormat(format.isEmpty() ? QByteArray("png") : format);
        return lector;
    }
};

} // namespace

#include "lector_png.moc"

namespace platform {

void registerPngReader()
{
    static const bool registrado = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_PluginLectorPng());
        return true;
    }();
    (void)registrado;
}

} // namespace platform
