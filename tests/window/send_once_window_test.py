#!/usr/bin/python3
"""An impatient double click sends once: on a form's submit and on a delete
confirmation, counted at the back end."""
from window_support import WindowTest, main

NAME = "夜间陪诊代办"


class SendOnceTest(WindowTest):
    def settle(self):
        """Makes one more request and awaits it in the log, so that anything
        a double click sent before it is logged too."""
        before = self.backend.last_request_id()
        self.console.tab("加号服务").press()
        self.backend.wait_for_request_after(before, "POST", "/manager/goods/")
        self.console.tab("代办服务").press()

    def test_a_double_click_on_submit_adds_one_service(self):
        console = self.console
        console.open("服务管理")
        console.tab("代办服务").press()
        console.button("添加代办服务").press()
        console.fill({"服务名称": NAME, "服务费用(单位：元)": "20",
                      "服务折扣(百分比)": "100", "再次消费折扣(百分比)": "100"})
        console.button("提交").double_click()

        console.row(NAME)
        self.settle()
        self.assertEqual(len(self.backend.rows("SELECT id FROM goods WHERE name = ?", NAME)), 1)
        self.assertEqual(len(self.backend.requests("PUT", "/manager/goods/")), 1)

    def test_a_double_click_on_the_delete_confirmation_sends_one_delete(self):
        console = self.console
        console.open("服务管理")
        console.tab("代办服务").press()
        console.button("删除 住院手续代办").press()
        console.button("确认", inside=console.dialog("正在删除服务")).double_click()

        console.wait_gone("list item", "住院手续代办")
        self.settle()
        self.assertEqual(len(self.backend.requests("DELETE", "/manager/goods")), 1)


if __name__ == "__main__":
    main()
