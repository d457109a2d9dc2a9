#pragma once

// A document: the data a single-document application shows. It receives commands after the
// view; closing it closes its frame.

#include <string>
#include <string_view>

#include "framework/cmd_target.h"

namespace framework {

class CSingleDocTemplate;

// The stream a document stores into or loads from.
class CArchive {
  public:
    explicit CArchive(bool storing) : m_storing(storing) {}
    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

  private:
    bool m_storing;
};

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

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const std::u16string& GetPathName() const { return m_pathName; }
    void SetPathName(std::u16string_view path) { m_pathName = path; }

    CSingleDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    void SetDocTemplate(CSingleDocTemplate* docTemplate) { m_pTemplate = docTemplate; }

  private:
    CSingleDocTemplate* m_pTemplate = nullptr;
    std::u16string m_pathName;
    bool m_modified = false;
};

}  // namespace framework
