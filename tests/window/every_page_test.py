#!/usr/bin/python3
"""Every page of the rail, as a screen reader meets it: the rail entry's
action shows the page (named by its title), every control on it has a name,
and every tab's action shows its tab."""
from window_support import WindowTest, main, wait_until

# Rail entry and the title of the page it shows.
PAGES = [
    ("主页", "主页"),
    ("医院信息", "医院信息"),
    ("服务管理", "服务管理"),
    ("订单管理", "订单管理"),
    ("咨询服务管理", "咨询服务管理"),
    ("问诊时长服务管理", "问诊时长服务管理"),
    ("快递及收件地址管理", "快递及收件地址管理"),
    ("用户管理", "用户管理"),
    ("站内新闻管理", "站内新闻管理"),
    ("请求信息", "请求信息"),
]

class EveryPageTest(WindowTest):
    def test_every_page_shows_through_its_rail_entry_with_every_control_named(self):
        console = self.console
        problems = {}
        for entry, title in PAGES:
            with self.subTest(entry):
                page = console.open(entry, title)
                unnamed = console.unnamed_controls(page)
                if unnamed:
                    problems[title] = unnamed
                for tab in console.find_all("page tab list", inside=page):
                    self.check_tabs_turn(tab)
        self.assertEqual(problems, {}, "controls without a name, by page")

    def check_tabs_turn(self, tab_list):
        tabs = [tab for tab in tab_list.find_all(("page tab", "list item")) if tab.actions()]
        for tab in tabs[1:] + tabs[:1]:
            action = "Press" if "Press" in tab.actions() else tab.actions()[0]
            tab.do(action)
            wait_until(lambda: tab.selected or tab.checked,
                       f"the tab {tab.name!r} to be shown after its {action} action")


if __name__ == "__main__":
    main()
