#!/usr/bin/env python3
# Writes vertical-table-page.qvp (and its picture vertical-table-page-01.png):
# a worksheet in vertical writing on A4 portrait paper, two pages split by
# a page break. The first page holds the name box and a 3 x 2 table beside
# text, ruby and two square pictures, and is filled to within a line of its
# edge, so that a table taking more room than the editor gives it moves
# lines onto the next page; the second is short. The editor's line spacing
# as it writes it (2 points). Run from this folder; the output is committed.

import struct
import zlib

from make_vertical_name_box import DECL, XSL, block, inline, masters, name_box_data, name_box_template

PICTURE = 'vertical-table-page-01.png'
# A square picture is as wide as it is long in either writing direction.
PICTURE_MM = 40
SPACING = '<fo:initial-property-set line-height.optimum="2pt"/>'


def png(width, height):
    """A grey picture with a black frame."""
    rows = b''
    for y in range(height):
        row = bytes(0 if x in (0, width - 1) or y in (0, height - 1) else 160 for x in range(width))
        rows += b'\0' + row

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def ruby(reading, select):
    return ('<fo:inline-container id="ruby0001">' + block(f'<fo:inline font-family="@ＭＳ 明朝" font-size="5pt">'
            f'<xsl:value-of select="{reading}"/></fo:inline>') + block(inline(select)) + '</fo:inline-container>')


def table(first, rows, columns):
    body = ''
    for r in range(rows):
        cells = ''.join('<fo:table-cell border-style="solid" border-width="0.5pt">' +
                        block(inline(f'sp[{first + r * columns + c}]')) + '</fo:table-cell>' for c in range(columns))
        body += f'<fo:table-row>{cells}</fo:table-row>'
    return ('<fo:inline-container><fo:table-and-caption><fo:table><fo:table-body>' + body +
            '</fo:table-body></fo:table></fo:table-and-caption></fo:inline-container>')


STORY = ('今日は晴れていたので、放課後に友だちと公園まで歩き、ベンチに座って英語の単語を覚えた。'
         '覚えた単語は、帰りの電車の中でもう一度ノートを見ながら確かめた。')
FIRST = ['次の文章を読んで、後の問いに答えなさい。', '私たちのクラスでは、毎朝', 'えいたんご', '英単語',
         'を十個ずつ覚えることにしている。',
         '次の表は、一週間に覚えた単語の数である。',
         '曜日', '単語の数', '月曜日', '十個', '火曜日', '十二個',
         STORY, STORY, '覚えた単語を使って、短い英文を三つ書いてみた。']
SECOND = ['次の日本文を英語に直しなさい。', '私は毎朝英語を勉強します。', 'その本は図書館にあります。']


def first_page_template():
    lines = [block(inline('sp[1]')),
             block(inline('sp[2]') + ruby('sp[3]', 'sp[4]') + inline('sp[5]')),
             block(inline('sp[6]')),
             block(table(7, 3, 2))]
    # The picture twice, a line each.
    lines += [block(f'<fo:external-graphic src="{{img[1]/@src}}" width="{PICTURE_MM}mm" height="{PICTURE_MM}mm"/>')] * 2
    lines += [block(inline(f'sp[{i}]')) for i in range(13, len(FIRST) + 1)]
    return ('<xsl:template match="/print/dmon[1]/mon/dai"><fo:block-container>' + SPACING + ''.join(lines) +
            '</fo:block-container></xsl:template>')


def second_page_template():
    return ('<xsl:template match="/print/dmon[2]/mon/dai"><fo:block-container>' + SPACING +
            ''.join(block(inline(f'sp[{i + 1}]')) for i in range(len(SECOND))) + '</fo:block-container></xsl:template>')


def main():
    sp = lambda texts: ''.join(f'<sp>{t}</sp>' for t in texts)
    data = (name_box_data() + f'<dmon><mon><dai>{sp(FIRST)}<img src="{PICTURE}"/></dai><ran/><kai/><setsu/></mon></dmon>'
            f'<dmon><mon><dai>{sp(SECOND)}</dai><ran/><kai/><setsu/></mon></dmon>')
    flow = ('<xsl:apply-templates select="/print/dmon[1]/mon/dai"/><fo:block-container id="kaipage0001" '
            'break-after="page"/><xsl:apply-templates select="/print/dmon[2]/mon/dai"/>')
    root = ('<xsl:template match="/"><fo:root><fo:layout-master-set>' + masters() +
            '<fo:page-sequence-master master-name="SequenceMaster">' +
            '<fo:single-page-master-reference master-reference="KimeiBodyPage"/>' * 2 +
            '</fo:page-sequence-master></fo:layout-master-set><fo:page-sequence master-reference="SequenceMaster">'
            '<fo:static-content flow-name="kimei-region"><xsl:apply-templates select="/print/kim"/></fo:static-content>'
            '<fo:static-content flow-name="xsl-region-before"/><fo:static-content flow-name="xsl-region-after"/>'
            f'<fo:flow flow-name="xsl-region-body">{flow}</fo:flow></fo:page-sequence></fo:root></xsl:template>')
    text = (DECL + '<print><SearchProgID/><SearchInfo/>' + data + f'<xsl:stylesheet id="style1" version="1.0" {XSL}>' +
            root + name_box_template() + first_page_template() + second_page_template() + '</xsl:stylesheet></print>')
    with open('vertical-table-page.qvp', 'wb') as f:
        f.write('\ufeff'.encode('utf-16-le') + text.encode('utf-16-le'))
    with open(PICTURE, 'wb') as f:
        f.write(png(76, 76))


if __name__ == '__main__':
    main()
