#pragma once

// A document: the data a single-document application shows. It receives commands after the
// view; closing it closes its frame.

#include <string>
#include <string_view>

#include "framework/cmd_target.h"

namespace framework {

class CSingleDocTemplate;

// The stream a document stores into or loads from. The documents of this framework hold no file
// data, so it carries nothing.
class CArchive {};

class CDocument : public CCmdTarget {
  public:
    CDocument() = default;
    ~CDocument() override;

    // A new, empty document. Base: true.
    virtual bool OnNewDocument();
    // The framework's standard opening of the document at `path`: remembers the path and loads
    // nothing (the documents of this framework hold no file data). Base: true.
    virtual bool OnOpenDocument(std::u16string_view path);
    // Storing and loading. Base: nothing.
    virtual void Serialize(CArchive& archive);
    // Closes the document: its frame is destroyed, then the document.
    virtual void OnCloseDocument();

    const std::u16string& GetPathName() const { return m_pathName; }

    CSingleDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    void SetDocTemplate(CSingleDocTemplate* docTemplate) { m_pTemplate = docTemplate; }

  private:
    CSingleDocTemplate* m_pTemplate = nullptr;
    std::u16string m_pathName;
};

}  // namespace framework
