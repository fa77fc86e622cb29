#pragma once
#include <QString>

#include <functional>

// The free and total bytes of the unit holding a path. The program asks the
// file system (QStorageInfo); tests put a source of their own in its place to
// make a unit look full.
namespace DiskSpace {

struct Space
{
    double free = 0;
    double total = 0;
    bool ok = false;              // false: the unit could not be read
};

using Source = std::function<Space(const QString &path)>;

// Installs the source and returns the one it replaces; an empty source puts
// back the file system's own figures.
Source setSource(Source source);

// The space of the unit holding the path (a folder not yet created lies on the
// unit of its nearest existing parent).
Space of(const QString &path);

}
