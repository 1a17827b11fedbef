// The words of a PDF file with where they stand, as pdftotext -bbox reads them, for the
// tests that print to the "PDF file" printer and check what came out where; and its
// named destinations, as pdfinfo -dests reads them.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <map>
#include <string>
#include <vector>

struct CPdfWord {
    int page = 0;                                    // from 0
    double left = 0, top = 0, right = 0, bottom = 0; // points from the page's top left
    double pageWidth = 1, pageHeight = 1;            // points
    std::string text;                                // UTF-8
};

// Every word of the file, page by page. Small capitals come out as pieces of one word,
// each size its own: pieces on one line that touch are joined into the word.
inline std::vector<CPdfWord> ReadPdfWords(const std::string& path)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    tool.waitForFinished(120000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression item(
        R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<CPdfWord> words;
    int page = -1;
    double width = 1, height = 1;
    for (auto match = item.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        if (!found.captured(1).isEmpty()) {
            ++page;
            width = found.captured(1).toDouble();
            height = found.captured(2).toDouble();
            continue;
        }
        CPdfWord word;
        word.page = page;
        word.left = found.captured(3).toDouble();
        word.top = found.captured(4).toDouble();
        word.right = found.captured(5).toDouble();
        word.bottom = found.captured(6).toDouble();
        word.pageWidth = width;
        word.pageHeight = height;
        // pdftotext writes the word as XML: its marks as entities.
        word.text = found.captured(7)
                        .replace("&lt;", "<")
                        .replace("&gt;", ">")
                        .replace("&quot;", "\"")
                        .replace("&apos;", "'")
                        .replace("&amp;", "&")
                        .toStdString();
        if (!words.empty()) {
            CPdfWord& last = words.back();
            // half a point of an A4 page's long side, in the page's width
            const bool touching = std::abs(word.left - last.right) < width * 0.5 / 842;
            const bool sameLine = word.top < last.bottom && word.bottom > last.top;
            if (last.page == page && touching && sameLine) {
                last.text += word.text;
                last.right = word.right;
                continue;
            }
        }
        words.push_back(word);
    }
    return words;
}

// A named destination: its page (from 1), and its height in points from the page's foot.
struct CPdfDestination {
    int page = 0;
    double top = 0;
};

// The named destinations of the file, by their names.
inline std::map<std::string, CPdfDestination> ReadPdfDestinations(const std::string& path)
{
    QProcess tool;
    tool.start("pdfinfo", {"-dests", QString::fromStdString(path)});
    tool.waitForFinished(60000);
    const QString listing = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression line(R"re(^\s*(\d+)\s+\[\s*XYZ\s+(\S+)\s+(\S+)\s+\S+\s*\]\s+"([^"]+)")re",
                                         QRegularExpression::MultilineOption);
    std::map<std::string, CPdfDestination> destinations;
    for (auto match = line.globalMatch(listing); match.hasNext();) {
        const auto found = match.next();
        destinations[found.captured(4).toStdString()] = {found.captured(1).toInt(), found.captured(3).toDouble()};
    }
    return destinations;
}
