// Build step: writes a PNG as the raw pixels the program's icon is made from at start (32-bit premultiplied
// ARGB in this machine's byte order, row after row, no gaps), so that start-up copies them rather than
// decoding PNG.   mera-iconpixels IN.png OUT
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mera-iconpixels IN.png OUT\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != image.width() * 4) {
        std::fprintf(stderr, "mera-iconpixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes() ||
        !out.flush()) {
        std::fprintf(stderr, "mera-iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
