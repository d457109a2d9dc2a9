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
</context>
</TS>
