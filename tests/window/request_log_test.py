#!/usr/bin/python3
"""The request log: today's requests, this test's own sign-in among them."""
import datetime
import re

from window_support import WindowTest, main, wait_until


class RequestLogTest(WindowTest):
    def test_reading_todays_request_log(self):
        console = self.console
        console.open("请求信息")
        console.button("选择日期范围").press()
        picker = console.dialog("选择日期范围")
        # The month's blank cells say nothing; every day says its date.
        self.assertEqual(console.unnamed_controls(picker), [])
        today = datetime.date.today().isoformat()
        # One day: its second click takes it, without "确定".
        console.button(today, inside=picker).press()
        console.button(today, inside=picker).press()
        console.wait_gone(("dialog", "alert"), "选择日期范围")

        # Rows are made as they scroll into view: the search brings this
        # test's own sign-in there.
        console.field("搜索").type("/api/login/mgr")
        sign_in = wait_until(lambda: console.find_all(
            "list item", re.compile(r"^POST /api/login/mgr \(" + today)), "today's sign-in")[-1]
        # Nothing secret is shown: the password was redacted at the back end.
        self.assertNotIn("agent-demo", sign_in.name)
        self.assertTrue(self.backend.requests("POST", "/api/login/mgr"))

        # A quick range takes its days in one press.
        console.button("选择日期范围").press()
        picker = console.dialog("选择日期范围")
        console.button("最近7天", inside=picker).press()
        console.wait_gone(("dialog", "alert"), "选择日期范围")
        first = (datetime.date.today() - datetime.timedelta(days=6)).isoformat()
        wait_until(lambda: [r for r in self.backend.requests("POST", "/manager/logcat")
                            if f'"start":"{first} 00:00:00","end":"{today} 23:59:59"'
                            in r["request_content"]],
                   "the last seven days to be asked for")


if __name__ == "__main__":
    main()
