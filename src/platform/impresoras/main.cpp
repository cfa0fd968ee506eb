// vendaro-impresoras: writes the default printer's name (an empty line when there is none) and
// then each installed printer's name, one a line in UTF-8. Vendaro runs it at start, so that
// the print system's libraries stay out of the till until something prints.
#include <QCoreApplication>
#include <QPrinterInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QByteArray out = QPrinterInfo::defaultPrinterName().toUtf8() + '\n';
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        out += name.toUtf8() + '\n';
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) && std::fflush(stdout) == 0
               ? 0
               : 1;
}
