// The images of a PDF file as pdfimages lists them, for the tests of what was
// printed or typeset with pictures in it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <string>
#include <vector>

struct CPdfImage {
    int page = 0; // from 1
    int width = 0, height = 0;
    std::string encoding; // "image" (lossless), "jpeg" ...
};

// Every image of the file, in the order of its pages (pdfimages -list; no masks).
inline std::vector<CPdfImage> ReadPdfImages(const std::string& path)
{
    QProcess tool;
    tool.start("pdfimages", {"-list", QString::fromStdString(path)});
    tool.waitForFinished(60000);
    static const QRegularExpression line(R"re(^\s*(\d+)\s+\d+\s+image\s+(\d+)\s+(\d+)\s+\S+\s+\d+\s+\d+\s+(\S+))re",
                                         QRegularExpression::MultilineOption);
    std::vector<CPdfImage> images;
    for (auto match = line.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())); match.hasNext();) {
        const auto found = match.next();
        images.push_back({found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3).toInt(),
                          found.captured(4).toStdString()});
    }
    return images;
}
