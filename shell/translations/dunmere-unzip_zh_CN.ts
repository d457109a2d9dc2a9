<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>dunmere-unzip</name>
    <message>
        <source>Dunmere Unzip

Unzip


Unzip.Document
Unzip Document</source>
        <translation>Dunmere 解压缩

解压缩


Unzip.Document
解压缩文档</translation>
    </message>
    <message>
        <source>Unzip</source>
        <translation>解压缩</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Main Memory</source>
        <translation>主存储器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Close file</source>
        <translation>关闭文件</translation>
    </message>
    <message>
        <source>View selected file</source>
        <translation>查看所选文件</translation>
    </message>
    <message>
        <source>Extract selected files</source>
        <translation>解压所选文件</translation>
    </message>
    <message>
        <source>Extract all files</source>
        <translation>解压全部文件</translation>
    </message>
    <message>
        <source>File open failure!</source>
        <translation>文件打开失败！</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>打开(O)...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭(C)</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>最近的文件(R)</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>关于(A)...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出(X)</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Extract...</source>
        <translation>解压(E)...</translation>
    </message>
    <message>
        <source>View...</source>
        <translation>查看(V)...</translation>
    </message>
    <message>
        <source>Property...</source>
        <translation>属性(P)...</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>压缩包</translation>
    </message>
    <message>
        <source>Extract all...</source>
        <translation>全部解压(A)...</translation>
    </message>
    <message>
        <source>Comment...</source>
        <translation>注释(M)...</translation>
    </message>
    <message>
        <source>About Dunmere Unzip</source>
        <translation>关于 Dunmere 解压缩</translation>
    </message>
    <message>
        <source>Dunmere&apos;s Unzip
English Version v1.0(.101)</source>
        <translation>Dunmere 解压缩
简体中文版 v1.0(.101)</translation>
    </message>
    <message>
        <source>Free ZIP archive reader
The Dunmere Unzip project</source>
        <translation>免费的 ZIP 压缩包阅读器
Dunmere Unzip 项目</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Extract to</source>
        <translation>解压到</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>修改时间：</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>文件数：</translation>
    </message>
    <message>
        <source>Packed size:</source>
        <translation>压缩后大小：</translation>
    </message>
    <message>
        <source>File size:</source>
        <translation>文件大小：</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>压缩率：</translation>
    </message>
    <message>
        <source>注解</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>r1ivuva</source>
        <translation>r1ivuva</translation>
    </message>
    <message>
        <source>r1ivuva Error</source>
        <translation>r1ivuva 错误</translation>
    </message>
    <message>
        <source>Error opening ZIP file</source>
        <translation>打开 ZIP 文件时出错</translation>
    </message>
    <message>
        <source>Error open ZIP file</source>
        <translation>无法打开 ZIP 文件</translation>
    </message>
    <message>
        <source>Error opening output file(s)</source>
        <translation>打开输出文件时出错</translation>
    </message>
    <message>
        <source>Error writing output file(s)</source>
        <translation>写入输出文件时出错</translation>
    </message>
    <message>
        <source>Unzip error</source>
        <translation>解压缩错误</translation>
    </message>
    <message>
        <source>Request a file error</source>
        <translation>请求文件时出错</translation>
    </message>
    <message>
        <source>Error reading ZIP comment</source>
        <translation>读取 ZIP 注释时出错</translation>
    </message>
    <message>
        <source>Error reading ZIP info</source>
        <translation>读取 ZIP 信息时出错</translation>
    </message>
    <message>
        <source>TempPath == null</source>
        <translation>临时文件夹的路径为空 (TempPath == null)</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件列表</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>解压</translation>
    </message>
    <message>
        <source>Extract all</source>
        <translation>全部解压</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 / %2 字节</translation>
    </message>
    <message>
        <source>Zip Files (*.zip)</source>
        <translation>Zip 文件 (*.zip)</translation>
    </message>
    <message>
        <source>ZIP-based Files (*.jar;*.apk;*.epub;*.cbz;*.odt;*.docx;...)</source>
        <translation>基于 ZIP 的文件 (*.jar;*.apk;*.epub;*.cbz;*.odt;*.docx;...)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 is encrypted. Enter its password:</source>
        <translation>%1 已加密。请输入密码：</translation>
    </message>
    <message>
        <source>Wrong password for %1. Enter it again:</source>
        <translation>%1 的密码错误。请重新输入：</translation>
    </message>
    <message>
        <source>No errors found in %d files.</source>
        <translation>在 %d 个文件中未发现错误。</translation>
    </message>
    <message>
        <source>Damaged files: %d of %d</source>
        <translation>损坏的文件：%d 个，共 %d 个</translation>
    </message>
    <message>
        <source>No application could open %s.</source>
        <translation>没有可以打开 %s 的应用程序。</translation>
    </message>
    <message>
        <source>The folder %s could not be opened.</source>
        <translation>无法打开文件夹 %s。</translation>
    </message>
    <message>
        <source>Archive folder</source>
        <translation>压缩包所在的文件夹</translation>
    </message>
    <message>
        <source>Other folder...</source>
        <translation>其他文件夹...</translation>
    </message>
    <message>
        <source>%s already exists. Replace it?</source>
        <translation>%s 已存在。要替换吗？</translation>
    </message>
    <message>
        <source>Open with default application</source>
        <translation>用默认应用程序打开(D)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Keep folders</source>
        <translation>保留文件夹结构</translation>
    </message>
    <message>
        <source>Open the folder when done</source>
        <translation>完成后打开文件夹</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>%1 of %2 files</source>
        <translation>%1 / %2 个文件</translation>
    </message>
    <message>
        <source>More commands</source>
        <translation>更多命令</translation>
    </message>
    <message>
        <source>Lists the files of a ZIP archive whose names and texts may be Chinese (GBK or Big5)
without a declared encoding, and views or extracts them.</source>
        <translation>列出 ZIP 压缩包中的文件（文件名和文本可能是未声明编码的中文，GBK 或 Big5），
并查看或解压这些文件。</translation>
    </message>
    <message>
        <source>Print the archive&apos;s files, one a line: name as the window lists it (UTF-8), size in bytes and date, separated by tabs. No window is opened.</source>
        <translation>列出压缩包中的文件，每行一个：文件名（与窗口中列出的相同，UTF-8 编码）、以字节计的大小和日期，以制表符分隔。不打开窗口。</translation>
    </message>
    <message>
        <source>Extract every file of the archive into &lt;folder&gt; (made when missing),
with the window&apos;s names, code page and checks. No window is opened.</source>
        <translation>将压缩包中的所有文件解压到 &lt;folder&gt;（不存在时自动创建），
文件名、代码页和校验均与窗口中相同。不打开窗口。</translation>
    </message>
    <message>
        <source>With --extract-to: keep each file&apos;s folders inside &lt;folder&gt;.</source>
        <translation>与 --extract-to 一起使用：在 &lt;folder&gt; 中保留每个文件的文件夹结构。</translation>
    </message>
    <message>
        <source>With --extract-to: replace files that already exist (else the run stops before writing anything).</source>
        <translation>与 --extract-to 一起使用：替换已存在的文件（否则运行将在写入前停止）。</translation>
    </message>
    <message>
        <source>Read every file of the archive and check its size and CRC-32. No window is opened.</source>
        <translation>读取压缩包中的每个文件，并检查其大小和 CRC-32。不打开窗口。</translation>
    </message>
    <message>
        <source>The ZIP archive to open.</source>
        <translation>要打开的 ZIP 压缩包。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>请运行“%1 --help”以获取更多信息。</translation>
    </message>
    <message>
        <source>--list, --extract-to and --test go one at a time.</source>
        <translation>--list、--extract-to 和 --test 每次只能使用其中一个。</translation>
    </message>
    <message>
        <source>--keep-folders and --overwrite go with --extract-to.</source>
        <translation>--keep-folders 和 --overwrite 须与 --extract-to 一起使用。</translation>
    </message>
    <message>
        <source>name the archive.</source>
        <translation>请指定压缩包。</translation>
    </message>
    <message>
        <source>name one archive only.</source>
        <translation>只能指定一个压缩包。</translation>
    </message>
    <message>
        <source>%1: not a file</source>
        <translation>%1：不是文件</translation>
    </message>
    <message>
        <source>%1: not a ZIP archive that can be read</source>
        <translation>%1：不是可读取的 ZIP 压缩包</translation>
    </message>
    <message>
        <source>cannot make the folder %1: %2</source>
        <translation>无法创建文件夹 %1：%2</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>它不是文件夹</translation>
    </message>
    <message>
        <source>%1 already exists in %2; extraction stopped there (--overwrite replaces it)</source>
        <translation>%2 中已存在 %1；解压已在此停止（使用 --overwrite 可替换它）</translation>
    </message>
    <message>
        <source>%1 is encrypted. Password: </source>
        <translation>%1 已加密。密码：</translation>
    </message>
    <message>
        <source>Wrong password for %1. Enter it again: </source>
        <translation>%1 的密码错误。请重新输入：</translation>
    </message>
    <message>
        <source>Error reading ZIP file</source>
        <translation>读取 ZIP 文件时出错</translation>
    </message>
</context>
</TS>
