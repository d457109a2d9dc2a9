<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>dunmere-unzip</name>
    <message>
        <source>Dunmere Unzip

Unzip


Unzip.Document
Unzip Document</source>
        <translation>Dunmere 解壓縮

解壓縮


Unzip.Document
解壓縮文件</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>解壓縮</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Main Memory</source>
        <translation>主記憶體</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Close file</source>
        <translation>關閉檔案</translation>
    </message>
    <message>
        <source>View selected file</source>
        <translation>檢視選取的檔案</translation>
    </message>
    <message>
        <source>Extract selected files</source>
        <translation>解壓縮選取的檔案</translation>
    </message>
    <message>
        <source>Extract all files</source>
        <translation>解壓縮全部檔案</translation>
    </message>
    <message>
        <source>File open failure!</source>
        <translation>檔案開啟失敗！</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>開啟(O)...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉(C)</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>最近的檔案(R)</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>關於(A)...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束(X)</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Extract...</source>
        <translation>解壓縮(E)...</translation>
    </message>
    <message>
        <source>View...</source>
        <translation>檢視(V)...</translation>
    </message>
    <message>
        <source>Property...</source>
        <translation>內容(P)...</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>壓縮檔</translation>
    </message>
    <message>
        <source>Extract all...</source>
        <translation>全部解壓縮(A)...</translation>
    </message>
    <message>
        <source>Comment...</source>
        <translation>註解(M)...</translation>
    </message>
    <message>
        <source>About Dunmere Unzip</source>
        <translation>關於 Dunmere 解壓縮</translation>
    </message>
    <message>
        <source>Dunmere&apos;s Unzip
English Version v1.0(.101)</source>
        <translation>Dunmere 解壓縮
繁體中文版 v1.0(.101)</translation>
    </message>
    <message>
        <source>Free ZIP archive reader
The Dunmere Unzip project</source>
        <translation>免費的 ZIP 壓縮檔閱讀器
Dunmere Unzip 專案</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>資料夾：</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>解壓縮至</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>修改時間：</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>檔案數：</translation>
    </message>
    <message>
        <source>Packed size:</source>
        <translation>壓縮後大小：</translation>
    </message>
    <message>
        <source>File size:</source>
        <translation>檔案大小：</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>壓縮率：</translation>
    </message>
    <message>
        <source>注解</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>View</source>
        <translation>檢視</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>r1ivuva</source>
        <translation>r1ivuva</translation>
    </message>
    <message>
        <source>r1ivuva Error</source>
        <translation>r1ivuva 錯誤</translation>
    </message>
    <message>
        <source>Error opening ZIP file</source>
        <translation>開啟 ZIP 檔案時發生錯誤</translation>
    </message>
    <message>
        <source>Error open ZIP file</source>
        <translation>無法開啟 ZIP 檔案</translation>
    </message>
    <message>
        <source>Error opening output file(s)</source>
        <translation>開啟輸出檔案時發生錯誤</translation>
    </message>
    <message>
        <source>Error writing output file(s)</source>
        <translation>寫入輸出檔案時發生錯誤</translation>
    </message>
    <message>
        <source>Unzip error</source>
        <translation>解壓縮錯誤</translation>
    </message>
    <message>
        <source>Request a file error</source>
        <translation>要求檔案時發生錯誤</translation>
    </message>
    <message>
        <source>Error reading ZIP comment</source>
        <translation>讀取 ZIP 註解時發生錯誤</translation>
    </message>
    <message>
        <source>Error reading ZIP info</source>
        <translation>讀取 ZIP 資訊時發生錯誤</translation>
    </message>
    <message>
        <source>TempPath == null</source>
        <translation>暫存資料夾的路徑為空 (TempPath == null)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>檔案清單</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>解壓縮</translation>
    </message>
    <message>
        <source>Extract all</source>
        <translation>全部解壓縮</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 / %2 位元組</translation>
    </message>
    <message>
        <source>Zip Files (*.zip)</source>
        <translation>Zip 檔案 (*.zip)</translation>
    </message>
    <message>
        <source>ZIP-based Files (*.jar;*.apk;*.epub;*.cbz;*.odt;*.docx;...)</source>
        <translation>以 ZIP 為基礎的檔案 (*.jar;*.apk;*.epub;*.cbz;*.odt;*.docx;...)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有檔案 (*)</translation>
    </message>
    <message>
        <source>%1 is encrypted. Enter its password:</source>
        <translation>%1 已加密。請輸入密碼：</translation>
    </message>
    <message>
        <source>Wrong password for %1. Enter it again:</source>
        <translation>%1 的密碼錯誤。請重新輸入：</translation>
    </message>
    <message>
        <source>No errors found in %d files.</source>
        <translation>在 %d 個檔案中未發現錯誤。</translation>
    </message>
    <message>
        <source>Damaged files: %d of %d</source>
        <translation>損毀的檔案：%d 個，共 %d 個</translation>
    </message>
    <message>
        <source>No application could open %s.</source>
        <translation>沒有可以開啟 %s 的應用程式。</translation>
    </message>
    <message>
        <source>The folder %s could not be opened.</source>
        <translation>無法開啟資料夾 %s。</translation>
    </message>
    <message>
        <source>Archive folder</source>
        <translation>壓縮檔所在的資料夾</translation>
    </message>
    <message>
        <source>Other folder...</source>
        <translation>其他資料夾...</translation>
    </message>
    <message>
        <source>%s already exists. Replace it?</source>
        <translation>%s 已存在。要取代嗎？</translation>
    </message>
    <message>
        <source>Open with default application</source>
        <translation>以預設應用程式開啟(D)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>測試</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Keep folders</source>
        <translation>保留資料夾結構</translation>
    </message>
    <message>
        <source>Open the folder when done</source>
        <translation>完成後開啟資料夾</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>%1 of %2 files</source>
        <translation>%1 / %2 個檔案</translation>
    </message>
    <message>
        <source>More commands</source>
        <translation>更多指令</translation>
    </message>
    <message>
        <source>Lists the files of a ZIP archive whose names and texts may be Chinese (GBK or Big5)
without a declared encoding, and views or extracts them.</source>
        <translation>列出 ZIP 壓縮檔中的檔案（檔名與文字可能是未宣告編碼的中文，GBK 或 Big5），
並檢視或解壓縮這些檔案。</translation>
    </message>
    <message>
        <source>Print the archive&apos;s files, one a line: name as the window lists it (UTF-8), size in bytes and date, separated by tabs. No window is opened.</source>
        <translation>列出壓縮檔中的檔案，每行一個：檔名（與視窗中列出的相同，UTF-8 編碼）、以位元組計的大小及日期，以定位字元分隔。不會開啟視窗。</translation>
    </message>
    <message>
        <source>Extract every file of the archive into &lt;folder&gt; (made when missing),
with the window&apos;s names, code page and checks. No window is opened.</source>
        <translation>將壓縮檔中的所有檔案解壓縮到 &lt;folder&gt;（不存在時自動建立），
檔名、字碼頁與檢查皆與視窗中相同。不會開啟視窗。</translation>
    </message>
    <message>
        <source>With --extract-to: keep each file&apos;s folders inside &lt;folder&gt;.</source>
        <translation>與 --extract-to 一起使用：在 &lt;folder&gt; 中保留每個檔案的資料夾結構。</translation>
    </message>
    <message>
        <source>With --extract-to: replace files that already exist (else the run stops before writing anything).</source>
        <translation>與 --extract-to 一起使用：取代已存在的檔案（否則執行將在寫入前停止）。</translation>
    </message>
    <message>
        <source>Read every file of the archive and check its size and CRC-32. No window is opened.</source>
        <translation>讀取壓縮檔中的每個檔案，並檢查其大小與 CRC-32。不會開啟視窗。</translation>
    </message>
    <message>
        <source>The ZIP archive to open.</source>
        <translation>要開啟的 ZIP 壓縮檔。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>請執行「%1 --help」以取得更多資訊。</translation>
    </message>
    <message>
        <source>--list, --extract-to and --test go one at a time.</source>
        <translation>--list、--extract-to 與 --test 每次只能使用其中一個。</translation>
    </message>
    <message>
        <source>--keep-folders and --overwrite go with --extract-to.</source>
        <translation>--keep-folders 與 --overwrite 須與 --extract-to 一起使用。</translation>
    </message>
    <message>
        <source>name the archive.</source>
        <translation>請指定壓縮檔。</translation>
    </message>
    <message>
        <source>name one archive only.</source>
        <translation>只能指定一個壓縮檔。</translation>
    </message>
    <message>
        <source>%1: not a file</source>
        <translation>%1：不是檔案</translation>
    </message>
    <message>
        <source>%1: not a ZIP archive that can be read</source>
        <translation>%1：不是可讀取的 ZIP 壓縮檔</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>無法建立資料夾 %1：%2</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>它不是資料夾</translation>
    </message>
    <message>
        <source>%1 already exists in %2; extraction stopped there (--overwrite replaces it)</source>
        <translation>%2 中已存在 %1；解壓縮已在此停止（使用 --overwrite 可取代它）</translation>
    </message>
    <message>
        <source>%1 is encrypted. Password: </source>
        <translation>%1 已加密。密碼：</translation>
    </message>
    <message>
        <source>Wrong password for %1. Enter it again: </source>
        <translation>%1 的密碼錯誤。請重新輸入：</translation>
    </message>
    <message>
        <source>Error reading ZIP file</source>
        <translation>讀取 ZIP 檔案時發生錯誤</translation>
    </message>
</context>
</TS>
