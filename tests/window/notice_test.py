#!/usr/bin/python3
"""News notices: one published with two pictures, then switched on and off."""
import hashlib
import json
import os

from window_support import WindowTest, main, wait_until

TITLE = "春节门诊安排"
BODY = "春节期间各院区门诊照常开放，急诊二十四小时接诊。"


def sha256_of(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


class NoticeTest(WindowTest):
    def stored(self):
        return self.backend.rows("SELECT * FROM notices WHERE title = ?", TITLE)

    def test_publishing_a_notice_with_two_pictures_and_switching_it(self):
        console = self.console
        pictures = [self.picture("notice-1.png"), self.picture("notice-2.png")]
        console.open("站内新闻管理")
        console.button("添加新闻").press()
        console.page("新建新闻消息")
        console.fill({"新闻标题": TITLE, "新闻正文": BODY})
        for picture in pictures:
            console.button("添加图片").press()
            console.pick_picture("选择新闻图片", os.path.basename(picture))
        console.button("提交").press()

        # Rows are made as they scroll into view: the search brings it there.
        console.field("搜索").enter(TITLE)
        console.switch(TITLE)
        [notice] = self.stored()
        self.assertEqual((notice["content"], notice["enabled"]), (BODY, 0))
        # Both pictures went up, in the order they were picked.
        stored = [os.path.join(self.backend.data, name) for name in json.loads(notice["images"])]
        self.assertEqual([sha256_of(path) for path in stored],
                         [sha256_of(path) for path in pictures])

        console.switch(TITLE).toggle()
        wait_until(lambda: self.stored()[0]["enabled"] == 1, "the notice to be switched on")
        console.wait_for_text("操作成功")
        wait_until(lambda: console.switch(TITLE).checked, "the switch to show on")
        # A notice that is on can be neither edited nor deleted.
        self.assertEqual(console.find_all("push button", "编辑 " + TITLE), [])

        console.switch(TITLE).toggle()
        wait_until(lambda: self.stored()[0]["enabled"] == 0, "the notice to be switched off")
        console.button("编辑 " + TITLE)


if __name__ == "__main__":
    main()
