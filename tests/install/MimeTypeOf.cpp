// Prints the MIME types the desktop's type database gives a file: by its name alone, by name
// and content as a file manager asks, and by content alone. How the install check sees that
// Velmora's types are declared.
// Usage: mime-type-of FILE
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mime-type-of FILE\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    const QMimeDatabase types;
    std::printf("%s %s %s\n", qPrintable(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name()),
                qPrintable(types.mimeTypeForFile(path).name()),
                qPrintable(types.mimeTypeForFile(path, QMimeDatabase::MatchContent).name()));
    return 0;
}
