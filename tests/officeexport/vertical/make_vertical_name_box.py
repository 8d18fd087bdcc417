#!/usr/bin/env python3
# Writes vertical-name-box.qvp: a worksheet in vertical writing on A4
# portrait paper, two pages split by a page break, the editor's default
# name box (test, class and name, score) at the head of both pages. UTF-16
# LE with a byte-order mark, as the editor writes print files. Run from
# this folder; the output is committed.

XSL = 'xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:fo="http://www.w3.org/1999/XSL/Format"'
DECL = '<?xml version="1.0" encoding="UTF-16"?>\r\n<!--<?xml-stylesheet type="text/xsl" href="#style1"?>-->\r\n'
FONT = 'font-family="@ＭＳ 明朝" font-size="10.5pt"'
BLANK = '\u3000'


def region(kind, extra=''):
    return (f'<fo:{kind}{extra} margin-top="0mm" margin-bottom="0mm" margin-left="0mm" margin-right="0mm" '
            'reference-orientation="0"/>')


def masters():
    # The paper as it stands (A4 portrait); the lines run down it.
    out = ''
    for name, kimei in (('BodyPage', False), ('KimeiBodyPage', True)):
        out += ('<fo:simple-page-master page-height="297mm" page-width="210mm" margin-top="20mm" '
                f'margin-bottom="20mm" margin-left="20mm" margin-right="20mm" master-name="{name}" '
                'writing-mode="tb-rl">')
        if kimei:
            out += region('region-before', ' region-name="kimei-region"')
        out += region('region-body') + '</fo:simple-page-master>'
    return out


def inline(select):
    return f'<fo:inline xml:space="preserve" {FONT}><xsl:value-of select="{select}"/></fo:inline>'


def block(content):
    return f'<fo:block text-align="left">{content}</fo:block>'


def name_box_template():
    # One row of three cells, each three lines, and two empty lines under
    # the table, as the editor builds its default box.
    cells = ''
    for cell in range(3):
        lines = ''.join(block(inline(f'sp[{cell * 3 + line + 1}]')) for line in range(3))
        cells += f'<fo:table-cell border-style="solid" border-width="0.5pt">{lines}</fo:table-cell>'
    table = ('<fo:inline-container><fo:table-and-caption><fo:table><fo:table-body><fo:table-row>' + cells +
             '</fo:table-row></fo:table-body></fo:table></fo:table-and-caption></fo:inline-container>')
    return ('<xsl:template match="/print/kim"><fo:block-container>' + block(table + inline('sp[10]')) +
            block(inline('sp[11]')) + '</fo:block-container></xsl:template>')


def name_box_data():
    b = lambda n: BLANK * n
    lines = ['', '', b(3) + 'テスト' + b(2),
             '', '', b(3) + '年' + b(3) + '組' + b(3) + '番（名前）' + b(19),
             '得点' + b(4), '', b(4) + '／１００',
             '', '']
    return '<kim>' + ''.join(f'<sp>{t}</sp>' if t else '<sp xml:space="preserve"/>' for t in lines) + '</kim>'


PAGES = [
    ['次の文章を読んで、後の問いに答えなさい。',
     '私たちのクラスでは、毎朝英単語を十個ずつ覚えることにしている。先生は「継続は力なり」とよく言う。'
     '今朝の単語は apple, library, yesterday だった。',
     '放課後、図書館で友だちと問題を出し合った。'],
    ['次の日本文を英語に直しなさい。',
     '私は毎朝英語を勉強します。',
     'その本は図書館にあります。'],
]


def main():
    data = name_box_data()
    templates = name_box_template()
    flow = ''
    for page, lines in enumerate(PAGES, 1):
        data += '<dmon><mon><dai>' + ''.join(f'<sp>{t}</sp>' for t in lines) + '</dai><ran/><kai/><setsu/></mon></dmon>'
        path = f'/print/dmon[{page}]/mon/dai'
        templates += (f'<xsl:template match="{path}"><fo:block-container>' +
                      ''.join(block(inline(f'sp[{i + 1}]')) for i in range(len(lines))) +
                      '</fo:block-container></xsl:template>')
        flow += f'<xsl:apply-templates select="{path}"/>'
        if page < len(PAGES):
            flow += f'<fo:block-container id="kaipage{page:04d}" break-after="page"/>'
    root = ('<xsl:template match="/"><fo:root><fo:layout-master-set>' + masters() +
            '<fo:page-sequence-master master-name="SequenceMaster">' +
            '<fo:single-page-master-reference master-reference="KimeiBodyPage"/>' * len(PAGES) +
            '</fo:page-sequence-master></fo:layout-master-set><fo:page-sequence master-reference="SequenceMaster">'
            '<fo:static-content flow-name="kimei-region"><xsl:apply-templates select="/print/kim"/></fo:static-content>'
            '<fo:static-content flow-name="xsl-region-before"/><fo:static-content flow-name="xsl-region-after"/>'
            f'<fo:flow flow-name="xsl-region-body">{flow}</fo:flow></fo:page-sequence></fo:root></xsl:template>')
    text = (DECL + '<print><SearchProgID/><SearchInfo/>' + data +
            f'<xsl:stylesheet id="style1" version="1.0" {XSL}>' + root + templates + '</xsl:stylesheet></print>')
    with open('vertical-name-box.qvp', 'wb') as f:
        f.write('\ufeff'.encode('utf-16-le') + text.encode('utf-16-le'))


if __name__ == '__main__':
    main()
