#!/usr/bin/python3
"""The request log: today's requests, this test's own sign-in among them."""
import datetime
import re

from window_support import WindowTest, main


class RequestLogTest(WindowTest):
    def test_reading_todays_request_log(self):
        console = self.console
        console.open("请求信息")
        console.button("选择日期范围").press()
        picker = console.dialog("选择日期范围")
        today = datetime.date.today().isoformat()
        console.button(today, inside=picker).press()  # first day
        console.button(today, inside=picker).press()  # last day
        console.button("确定", inside=picker).press()

        sign_in = console.find("list item", re.compile(r"^POST /api/login/mgr \("))
        self.assertIn(today, sign_in.name)
        # Nothing secret is shown: the password was redacted at the back end.
        self.assertNotIn("agent-demo", sign_in.name)
        self.assertTrue(self.backend.requests("POST", "/api/login/mgr"))


if __name__ == "__main__":
    main()
